#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

namespace platform {

// An account as the password database lists it.
struct Account {
    QByteArray name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user's own private group, as systems that give each user one make it: the user's primary group, with nobody
// else listed in it, and no other account's primary group. What it may write, only the user can.
bool isPrivateGroup(gid_t group, const QList<QByteArray> &members, const Account &user, const QList<Account> &accounts);

// The same, asked of the machine's account and group databases.
bool isUsersPrivateGroup(gid_t group, uid_t user);

} // namespace platform
