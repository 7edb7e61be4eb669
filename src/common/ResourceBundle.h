#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>

#include <optional>
#include <vector>

namespace WendricCommon {

inline constexpr const char *libraryBundleName = "WendricCommon-iOS_WendricCommon-iOS.bundle";

// The library's own resource bundle, found once on first use; stops the process when it is missing.
const platform::Bundle &libraryBundle();

// The folders searched, in order: the main bundle's resources, the resources of the code's own bundle, the main
// bundle's folder. An absent candidate is skipped.
std::vector<std::optional<QString>> libraryBundleCandidates();
std::optional<platform::Bundle> findLibraryBundle(const std::vector<std::optional<QString>> &candidates);

// The folder of the binary that holds this library's code.
platform::Bundle codeBundle();

// Bundle information of the running program; "Error" where it is absent or not text.
QString bundleName();
QString displayName();
QString appVersion();
QString appBuild();

} // namespace WendricCommon
