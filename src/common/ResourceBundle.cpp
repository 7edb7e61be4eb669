/*
 * Locates the library's resource bundle by trying the candidate folders in order, and keeps the
 * first one that opens; the process stops if none does. Also reads the running program's bundle
 * information.
 */
#include "ResourceBundle.h"

#include "platform/foundation/Console.h"


namespace WendricCommon {
namespace {

// Only its address matters: it tells which binary holds the library's code.
class BundleFinder {
public:
    static void anchor() {}
};

} // namespace

platform::Bundle codeBundle()
{
    // The address of a function compiled into this library names the binary that holds it,
    // whichever binary the library is linked into.
    return platform::Bundle::containing(reinterpret_cast<const void *>(&BundleFinder::anchor));
}

std::vector<std::optional<QString>> libraryBundleCandidates()
{
    const platform::Bundle &main = platform::Bundle::main();
    return {main.resourcePath(), codeBundle().resourcePath(), main.bundlePath()};
}

std::optional<platform::Bundle> findLibraryBundle(const std::vector<std::optional<QString>> &candidates)
{
    for (const auto &candidate : candidates) {
        if (!candidate)
            continue;
        // The first candidate under which the bundle opens wins, so the main bundle's resources
        // come before the others.
        if (auto bundle = platform::Bundle::open(*candidate + QLatin1Char('/') + QLatin1String(libraryBundleName)))
            return bundle;
    }
    return std::nullopt;
}

const platform::Bundle &libraryBundle()
{
    // A function-local static: the search runs once, and concurrent first calls wait for that one
    // initialisation, as C++ guarantees.
    static const platform::Bundle bundle = [] {
        auto found = findLibraryBundle(libraryBundleCandidates());
        if (!found)
            platform::fatalError(QStringLiteral("unable to find bundle named WendricCommon-iOS_WendricCommon-iOS"));
        return *found;
    }();
    return bundle;
}

QString bundleName() { return platform::Bundle::main().bundleName(); }
QString displayName() { return platform::Bundle::main().displayName(); }
QString appVersion() { return platform::Bundle::main().appVersion(); }
QString appBuild() { return platform::Bundle::main().appBuild(); }

} // namespace WendricCommon
