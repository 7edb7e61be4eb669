#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Where our QML modules are served from: the import path every Qt engine has built in, so any engine finds them.
QString qmlModulesRoot();

// The URL of fileName in the QML module of that URI ("Vellumo.Platform").
QUrl qmlModuleFile(const QString &uri, const QString &fileName);

} // namespace platform
