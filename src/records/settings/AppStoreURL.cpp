#include "AppStoreURL.h"

const platform::URL &appStoreURL()
{
    static const platform::URL url =
        *platform::URL::fromString(QStringLiteral("https://store.wendric.example/app/id6447103825"));
    return url;
}
