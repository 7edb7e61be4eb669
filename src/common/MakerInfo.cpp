/*
 * Reads the maker's feedback mailbox and website from the library bundle's information; a website
 * that does not parse becomes an empty URL.
 */
#include "MakerInfo.h"

#include "ResourceBundle.h"

namespace WendricCommon {

QString makerFeedbackMailbox()
{
    return libraryBundle().infoText(QStringLiteral("WendricFeedbackMailbox"));
}

platform::URL makerWebsite()
{
    const auto url = platform::URL::fromString(libraryBundle().infoText(QStringLiteral("WendricMakerWebsite")));
    return url.value_or(platform::URL());
}

} // namespace WendricCommon
