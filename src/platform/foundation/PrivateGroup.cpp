/*
 * Decides whether a group is a user's own private group, and caches each answer per group and user
 * for the process. Lookups go through replaceable functions that default to the reentrant passwd
 * and group calls. setUserDatabases swaps those functions and clears the cache, so answers from
 * the old lookups are not kept. One mutex guards the lookups and the cache together, so a lookup
 * must not call back in.
 */
#include "PrivateGroup.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

std::optional<Account> accountOf(uid_t uid)
{
    passwd entry {};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    // A failed call or a missing entry gives none, which isUsersPrivateGroup counts as not
    // private.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return Account{QByteArray(found->pw_name), found->pw_uid, found->pw_gid};
}

std::optional<GroupEntry> groupOf(gid_t gid)
{
    group entry {};
    group *found = nullptr;
    std::vector<char> buffer(65536);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    GroupEntry made{QByteArray(found->gr_name), found->gr_gid, {}};
    for (char **member = found->gr_mem; member && *member; ++member)
        made.members << QByteArray(*member);
    return made;
}

struct Databases {
    std::mutex mutex;
    AccountLookup accounts = accountOf;
    GroupLookup groups = groupOf;
    // The databases do not change while a program runs.
    std::map<std::pair<gid_t, uid_t>, bool> known;
};

Databases &databases()
{
    static Databases shared;
    return shared;
}

// The group must share the user's name and primary gid and list no other member. An empty member
// list also passes. For example, group alice with gid 1000 and no members is alice's when alice's
// gid is 1000.
bool isPrivateGroup(const GroupEntry &group, const Account &user)
{
    if (group.gid != user.gid || group.name.isEmpty() || group.name != user.name)
        return false;
    return std::all_of(group.members.begin(), group.members.end(),
                       [&](const QByteArray &member) { return member == user.name; });
}

} // namespace

bool isUsersPrivateGroup(gid_t group, uid_t user)
{
    Databases &known = databases();
    std::lock_guard lock(known.mutex);
    if (const auto found = known.known.find({group, user}); found != known.known.end())
        return found->second;
    const std::optional<Account> account = known.accounts(user);
    const std::optional<GroupEntry> entry = known.groups(group);
    // The gid check rejects a lookup that answers with a group other than the one asked for.
    const bool isPrivate = account && entry && entry->gid == group && isPrivateGroup(*entry, *account);
    known.known[{group, user}] = isPrivate;
    return isPrivate;
}

void setUserDatabases(AccountLookup accounts, GroupLookup groups)
{
    Databases &known = databases();
    std::lock_guard lock(known.mutex);
    known.accounts = accounts ? std::move(accounts) : AccountLookup(accountOf);
    known.groups = groups ? std::move(groups) : GroupLookup(groupOf);
    known.known.clear();
}

} // namespace platform
