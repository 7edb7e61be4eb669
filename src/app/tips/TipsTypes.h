#pragma once

namespace app {

// Makes the onboarding card's C++ object known to QML (TipsView.qml takes its TipsView as the required property
// `view`), with the shared components and the platform types it draws with. Safe to call again.
void registerTipsTypes();

} // namespace app
