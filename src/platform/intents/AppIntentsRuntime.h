/*
 * Turns intent and entity types into type-erased descriptions that a runtime can list and run.
 * registerIntent builds a prototype to read the parameter declarations. It then stores a closure
 * that makes a fresh intent for each call, assigns the named arguments through the bindings,
 * checks that every parameter has a value and hands over to performIntent. registerEntity wraps
 * the type's DefaultQuery in closures that answer with EntitySummary values. AppShortcut::make
 * keeps its own copy of an intent, with fixed values, and runs it through the same performIntent.
 */
#pragma once

#include "AppEntity.h"
#include "IntentError.h"
#include "IntentParameter.h"
#include "IntentValueTraits.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

struct IntentParameterInfo {
    QString name;
    IntentParameterOptions options;
    QString typeName;
    std::optional<QString> defaultText;
};

// A value-initialized outcome is a success with no value and no message, which is what
// performIntent returns for intents that return nothing.
struct IntentRunOutcome {
    enum class Status { Succeeded, InvalidArguments, Failed };
    Status status = Status::Succeeded;
    std::optional<QString> value; // the text result of an intent that returns one
    QString message;              // why the arguments were refused, or the intent's error
};

using IntentArguments = std::vector<std::pair<QString, QString>>;

// resultType is set, to "Text", only for intents whose perform() returns a QString; parameters
// follow the order of the intent's parameters() tuple.
struct IntentTypeInfo {
    QString typeName;
    QString title;
    bool openAppWhenRun = false;
    std::optional<QString> resultType;
    std::vector<IntentParameterInfo> parameters;
    // Gives the parameters their values by name, then performs the intent.
    std::function<IntentRunOutcome(const IntentArguments &)> run;
};

// Each closure builds a new DefaultQuery for every call and turns the entities it finds into
// summaries.
struct EntityTypeInfo {
    QString typeName;
    TypeDisplayRepresentation display;
    std::function<std::vector<EntitySummary>(const QStringList &)> entitiesFor;
    std::function<std::vector<EntitySummary>()> suggestedEntities;
    std::function<std::optional<EntitySummary>()> defaultResult;
};

// Performs an intent whose parameters all have values. An intent provides: static title(), static
// openAppWhenRun, parameters() (a tuple of bindParameter(...)) and perform() (void, or a text result).
template <typename Intent>
IntentRunOutcome performIntent(Intent &intent)
{
    using Result = decltype(intent.perform());
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, QString>, "intents return nothing or a text");
    // Only LocalizedIntentError becomes a Failed outcome; any other exception leaves this function
    // and reaches the caller.
    try {
        if constexpr (std::is_void_v<Result>) {
            intent.perform();
            return {};
        } else {
            return {IntentRunOutcome::Status::Succeeded, intent.perform(), {}};
        }
    } catch (const LocalizedIntentError &error) {
        return {IntentRunOutcome::Status::Failed, std::nullopt, error.localizedStringResource()};
    }
}

// A ready-made shortcut: an intent with fixed parameter values and the phrases that start it.
struct AppShortcut {
    // Stands in a phrase for the application's name.
    static QString applicationNameToken() { return QStringLiteral("${applicationName}"); }

    QString intentTitle;
    QStringList phrases;
    QString shortTitle;
    QString systemImageName;
    std::function<IntentRunOutcome()> run;

    template <typename Intent>
    static AppShortcut make(Intent intent, QStringList phrases, QString shortTitle, QString systemImageName)
    {
        // The closure holds its own copy of the intent and is mutable, so every run of this
        // shortcut performs that one copy, with whatever state earlier runs left in it.
        return {Intent::title(), std::move(phrases), std::move(shortTitle), std::move(systemImageName),
                [intent]() mutable { return performIntent(intent); }};
    }

    QStringList phrasesFor(const QString &applicationName) const
    {
        QStringList result;
        // The loop takes each phrase by value, so replace edits a copy and the stored phrases keep
        // the token; with the name "Notes", "Scan in ${applicationName}" gives "Scan in Notes".
        for (QString phrase : phrases)
            result.append(phrase.replace(applicationNameToken(), applicationName));
        return result;
    }
};

// What the program offers to the shortcuts runtime: its intents, entity types and shortcuts.
class AppIntentsRuntime {
public:
    template <typename Intent>
    void registerIntent(const QString &typeName);

    template <typename Entity>
        requires AppEntityType<Entity>
    void registerEntity(const QString &typeName);

    void registerShortcuts(std::vector<AppShortcut> shortcuts);

    const std::vector<IntentTypeInfo> &intents() const { return m_intents; }
    const std::vector<EntityTypeInfo> &entities() const { return m_entities; }
    const std::vector<AppShortcut> &shortcuts() const { return m_shortcuts; }
    const IntentTypeInfo *intentTitled(const QString &title) const;

private:
    std::vector<IntentTypeInfo> m_intents;
    std::vector<EntityTypeInfo> m_entities;
    std::vector<AppShortcut> m_shortcuts;
};

namespace intents_detail {

template <typename T>
IntentParameterInfo describe(const IntentParameterBinding<T> &binding)
{
    // A default, when there is one, is listed in the traits' text form: a Boolean default of false
    // shows as "false".
    const auto &defaultValue = binding.parameter->defaultValue();
    return {binding.name, binding.parameter->options(), IntentValueTraits<T>::typeName(),
            defaultValue ? std::optional<QString>(IntentValueTraits<T>::text(*defaultValue)) : std::nullopt};
}

// Sets the bound parameter when the name is its own; true when it was.
template <typename T>
bool assign(const IntentParameterBinding<T> &binding, const QString &name, const QString &text, QString *error)
{
    if (binding.name != name)
        return false;
    // A name match counts even when parsing fails: the reason goes to error, the parameter keeps
    // its earlier value, and true still tells the caller the name was known.
    if (auto value = IntentValueTraits<T>::parse(text, error))
        binding.parameter->setValue(std::move(*value));
    return true;
}

} // namespace intents_detail

template <typename Intent>
void AppIntentsRuntime::registerIntent(const QString &typeName)
{
    // The prototype is built only to read the declarations, so every registered intent type has to
    // be default-constructible.
    Intent prototype;
    IntentTypeInfo info;
    info.typeName = typeName;
    info.title = Intent::title();
    info.openAppWhenRun = Intent::openAppWhenRun;
    if constexpr (std::is_same_v<decltype(prototype.perform()), QString>)
        info.resultType = QStringLiteral("Text");
    std::apply([&](const auto &...binding) { (info.parameters.push_back(intents_detail::describe(binding)), ...); },
               prototype.parameters());
    info.run = [](const IntentArguments &arguments) -> IntentRunOutcome {
        // Each call builds its own intent, so values from one run never reach the next; the
        // bindings point into this local object's members.
        Intent intent;
        const auto bindings = intent.parameters();
        for (const auto &argument : arguments) {
            // Not a structured binding: clang 14 (the fuzzing build) cannot capture one in the lambda below.
            const QString &name = argument.first;
            const QString &text = argument.second;
            QString error;
            // The || fold stops at the first binding with this name; when two arguments name the
            // same parameter, the later value replaces the earlier one.
            const bool known = std::apply(
                [&](const auto &...binding) { return (intents_detail::assign(binding, name, text, &error) || ...); },
                bindings);
            if (!known)
                error = QStringLiteral("\"%1\" has no parameter --%2").arg(Intent::title(), name);
            // The first bad argument ends the run; for a known name the flag is put in front, as
            // in "--flag: a Boolean is true or false, not "yes"".
            if (!error.isEmpty())
                return {IntentRunOutcome::Status::InvalidArguments, std::nullopt,
                        known ? QStringLiteral("--%1: %2").arg(name, error) : error};
        }
        QString missing;
        // Defaults count as values, since a parameter starts out with its default; only the first
        // parameter still without one, in declaration order, is reported.
        std::apply(
            [&](const auto &...binding) {
                ((missing.isEmpty() && !binding.parameter->hasValue() ? void(missing = binding.name) : void()), ...);
            },
            bindings);
        if (!missing.isEmpty())
            return {IntentRunOutcome::Status::InvalidArguments, std::nullopt,
                    QStringLiteral("--%1 needs a value").arg(missing)};
        return performIntent(intent);
    };
    m_intents.push_back(std::move(info));
}

template <typename Entity>
    requires AppEntityType<Entity>
void AppIntentsRuntime::registerEntity(const QString &typeName)
{
    using Query = typename Entity::DefaultQuery;
    auto summaries = [](const std::vector<Entity> &entities) {
        std::vector<EntitySummary> result;
        for (const Entity &entity : entities)
            result.push_back(summarize(entity));
        return result;
    };
    m_entities.push_back(
        {typeName, Entity::typeDisplayRepresentation(),
         [summaries](const QStringList &ids) { return summaries(Query{}.entities(ids)); },
         [summaries] { return summaries(Query{}.suggestedEntities()); },
         []() -> std::optional<EntitySummary> {
             if (auto entity = Query{}.defaultResult())
                 return summarize(*entity);
             return std::nullopt;
         }});
}

} // namespace platform
