#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

// The fuzz target's entry point over every input of its seed corpus: each must come back without a crash (a failed
// check of the target aborts the program, which fails the test).
TEST(FuzzCorpus, EveryInputOfTheSeedCorpusReplays)
{
    if (LLVMFuzzerInitialize) {
        int argc = 1;
        char name[] = "replay";
        char *args[] = {name, nullptr};
        char **argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    int inputs = 0;
    QDirIterator files(QStringLiteral(VELLUMO_FUZZ_CORPUS), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(file.fileName().toStdString());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no seed corpus in " VELLUMO_FUZZ_CORPUS;
}
