#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace platform {

// An account as the password database lists it.
struct Account {
    QByteArray name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// A group as the group database lists it: its name, id and the accounts listed as its members.
struct GroupEntry {
    QByteArray name;
    gid_t gid = 0;
    QList<QByteArray> members;
};

// Whether the group is the user's own private group, as systems that give each user one make it: the user's primary
// group, named as the user, with nobody else listed in it. What it may write, only the user can; any other group,
// or one the databases do not know, counts as shared. Decided from the user's account and the group's entry alone,
// never from a walk through every account, which a directory service answers only in part, or slowly.
bool isUsersPrivateGroup(gid_t group, uid_t user);

// The look-ups, for tests; no look-up restores the databases'. Clears what was learnt so far.
using AccountLookup = std::function<std::optional<Account>(uid_t)>;
using GroupLookup = std::function<std::optional<GroupEntry>(gid_t)>;
void setUserDatabases(AccountLookup accounts, GroupLookup groups);

} // namespace platform
