#pragma once

#include <QStringList>

namespace testing_support {

// Every message still reaches the console as before; a QML warning (a message from a .qml or .js file, or a
// TypeError, ReferenceError, binding loop or null read) also fails the test that is running, so that a fault in
// our QML shows where it starts rather than as noise in later runs. Call once the application object exists.
void failTestsOnQmlWarnings();

// The QML warnings seen since the running test started.
QStringList qmlWarningsOfThisTest();

} // namespace testing_support
