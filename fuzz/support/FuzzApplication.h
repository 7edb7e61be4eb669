#pragma once

#include <QCoreApplication>

namespace fuzzsupport {

// The Qt application an entry point needs, made once; a program that already has one (the replay test) keeps it.
inline void ensureApplication(int *argc, char ***argv)
{
    if (!QCoreApplication::instance())
        new QCoreApplication(*argc, *argv);
}

} // namespace fuzzsupport
