#include "PrivateGroup.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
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
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return Account{QByteArray(found->pw_name), found->pw_uid, found->pw_gid};
}

std::optional<QList<QByteArray>> membersOf(gid_t gid)
{
    group entry {};
    group *found = nullptr;
    std::vector<char> buffer(65536);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    QList<QByteArray> members;
    for (char **member = found->gr_mem; member && *member; ++member)
        members << QByteArray(*member);
    return members;
}

// Every account of the machine that has the group as its primary one.
QList<Account> accountsWithPrimaryGroup(gid_t gid)
{
    QList<Account> accounts;
    ::setpwent();
    while (const passwd *entry = ::getpwent()) {
        if (entry->pw_gid == gid)
            accounts << Account{QByteArray(entry->pw_name), entry->pw_uid, entry->pw_gid};
    }
    ::endpwent();
    return accounts;
}

} // namespace

bool isPrivateGroup(gid_t group, const QList<QByteArray> &members, const Account &user, const QList<Account> &accounts)
{
    if (group != user.gid)
        return false;
    const bool othersListed = std::any_of(members.begin(), members.end(),
                                          [&](const QByteArray &member) { return member != user.name; });
    const bool othersPrimary = std::any_of(accounts.begin(), accounts.end(), [&](const Account &account) {
        return account.gid == group && account.uid != user.uid;
    });
    return !othersListed && !othersPrimary;
}

bool isUsersPrivateGroup(gid_t group, uid_t user)
{
    // The databases do not change while a program runs, and reading every account can be slow.
    static std::mutex mutex;
    static std::map<std::pair<gid_t, uid_t>, bool> known;
    std::lock_guard lock(mutex);
    if (const auto found = known.find({group, user}); found != known.end())
        return found->second;
    const std::optional<Account> account = accountOf(user);
    const std::optional<QList<QByteArray>> members = membersOf(group);
    const bool isPrivate = account && members && isPrivateGroup(group, *members, *account, accountsWithPrimaryGroup(group));
    known[{group, user}] = isPrivate;
    return isPrivate;
}

} // namespace platform
