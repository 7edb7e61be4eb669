#pragma once

#include "platform/foundation/URL.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {

// The general pasteboard: texts and links. The programs use the system clipboard, tests an in-memory one.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual bool hasStrings() const = 0;
    virtual bool hasURLs() const = 0;
    // The first text, when there is one.
    virtual std::optional<QString> string() const = 0;
    // The first link, when there is one.
    virtual std::optional<URL> url() const = 0;
    // Each replaces what the pasteboard held.
    virtual void setString(const QString &text) = 0;
    virtual void setURL(const URL &url) = 0;

    static Pasteboard &general();
    static std::shared_ptr<Pasteboard> setGeneral(std::shared_ptr<Pasteboard> pasteboard);
};

// The desktop clipboard: a link is what it holds as a URI list, a text what it holds as plain text.
class SystemPasteboard : public Pasteboard {
public:
    bool hasStrings() const override;
    bool hasURLs() const override;
    std::optional<QString> string() const override;
    std::optional<URL> url() const override;
    void setString(const QString &text) override;
    void setURL(const URL &url) override;
};

// Holds at most one text and one link (tests).
class MemoryPasteboard : public Pasteboard {
public:
    bool hasStrings() const override { return m_string.has_value(); }
    bool hasURLs() const override { return m_url.has_value(); }
    std::optional<QString> string() const override { return m_string; }
    std::optional<URL> url() const override { return m_url; }
    void setString(const QString &text) override;
    void setURL(const URL &url) override;
    // Sets both, as a pasteboard item that offers a link and a text does.
    void setItems(std::optional<QString> text, std::optional<URL> url);
    void clear() { setItems(std::nullopt, std::nullopt); }

private:
    std::optional<QString> m_string;
    std::optional<URL> m_url;
};

// A pasteboard kept in a JSON file ({"string": ..., "url": ...}) that other programs can write: for driving a
// program without a desktop clipboard (the offscreen platform has none shared between processes).
class FilePasteboard : public Pasteboard {
public:
    explicit FilePasteboard(QString path);
    bool hasStrings() const override { return string().has_value(); }
    bool hasURLs() const override { return url().has_value(); }
    std::optional<QString> string() const override;
    std::optional<URL> url() const override;
    void setString(const QString &text) override;
    void setURL(const URL &url) override;

    // What the file holds; written as a whole.
    static bool write(const QString &path, std::optional<QString> text, std::optional<URL> url);

private:
    QString m_path;
};

} // namespace platform
