#pragma once

#include <QString>
#include <QStringList>

#include <cassert>
#include <optional>
#include <utility>

namespace platform {

enum class IntentInputConnectionBehavior { Default, ConnectToPreviousIntentResult };

// How a parameter is declared: what the runtime shows and accepts. Dialogs are never declared here.
struct IntentParameterOptions {
    QString title = {};
    std::optional<QString> description = std::nullopt;
    QStringList supportedTypeIdentifiers = {}; // files only
    IntentInputConnectionBehavior inputConnectionBehavior = IntentInputConnectionBehavior::Default;
};

// A parameter of an intent: its declaration, its default and the value the runtime gave it.
template <typename T>
class IntentParameter {
public:
    explicit IntentParameter(IntentParameterOptions options, std::optional<T> defaultValue = std::nullopt)
        : m_options(std::move(options)), m_default(defaultValue), m_value(std::move(defaultValue))
    {
    }

    const IntentParameterOptions &options() const { return m_options; }
    const std::optional<T> &defaultValue() const { return m_default; }

    bool hasValue() const { return m_value.has_value(); }
    // The given value, else the default; only read once the runtime made sure there is one.
    const T &value() const
    {
        assert(m_value);
        return *m_value;
    }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }

    void setValue(T value) { m_value = std::move(value); }
    IntentParameter &operator=(T value)
    {
        setValue(std::move(value));
        return *this;
    }

private:
    IntentParameterOptions m_options;
    std::optional<T> m_default;
    std::optional<T> m_value;
};

// Names a parameter for the runtime: intents list theirs as bindParameter("name", member) in parameters().
template <typename T>
struct IntentParameterBinding {
    QString name;
    IntentParameter<T> *parameter;
};

template <typename T>
IntentParameterBinding<T> bindParameter(const QString &name, IntentParameter<T> &parameter)
{
    return {name, &parameter};
}

} // namespace platform
