#pragma once

namespace WendricCommon {

// Makes the library's sheets known to QML (module Vellumo.Common) with the platform types they draw with. Safe to
// call again.
void registerCommonUiTypes();

} // namespace WendricCommon
