#pragma once

#include "platform/foundation/URL.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Finds what people write as links in plain text: URLs with a scheme, hosts beginning "www.", bare host names whose
// top-level domain is a public one, and e-mail addresses (as mailto: URLs). Trailing sentence punctuation and
// enclosing brackets or quotation marks are left out of a match.
class LinkDetector {
public:
    struct Match {
        qsizetype location = 0; // in UTF-16 units, as the text's own indices
        qsizetype length = 0;
        URL url;                // the URL the match stands for: a scheme-less match gains "http://"
    };

    // Fails, with the reason in `error`, when no public suffix list can be loaded.
    static std::shared_ptr<const LinkDetector> make(QString *error = nullptr);

    // The matches in the order they stand in the text; they do not overlap.
    std::vector<Match> matches(const QString &text) const;

private:
    struct Private;
    explicit LinkDetector(std::shared_ptr<const Private> d);
    std::shared_ptr<const Private> d;
};

} // namespace platform
