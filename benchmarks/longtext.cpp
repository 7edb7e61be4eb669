// Long texts in the detail screen: measuring and laying out a text without a place to break a line, from the size of a
// code to the largest text Sendlet stores. Laying out a whole line grows with the square of its length (a mebibyte
// took minutes), so the text view shows a bounded part and these stay flat.
#include "screens/components/SelectableTextViewRepresentable.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using screens::SelectableTextViewRepresentable;

QFont calloutFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    return font;
}

void measureLongText(benchmark::State &state)
{
    const SelectableTextViewRepresentable view(QString(qsizetype(state.range(0)), QLatin1Char('a')), calloutFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(view.heightForWidth(390));
}

// The text item as the detail screen draws it, given what the view shows.
void layOutLongText(benchmark::State &state)
{
    const SelectableTextViewRepresentable view(QString(qsizetype(state.range(0)), QLatin1Char('a')), calloutFont());
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "TextEdit { width: 390; readOnly: true; textFormat: TextEdit.PlainText;"
                      " wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere }",
                      QUrl());
    for (auto _ : state) {
        std::unique_ptr<QObject> item(component.create());
        item->setProperty("font", calloutFont());
        item->setProperty("text", view.shownText());
        benchmark::DoNotOptimize(item->property("contentHeight").toDouble());
    }
}

#define LONG_TEXTS Arg(16 * 1024)->Arg(64 * 1024)->Arg(128 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)
BENCHMARK(measureLongText)->LONG_TEXTS;
BENCHMARK(layOutLongText)->LONG_TEXTS;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
