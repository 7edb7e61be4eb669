#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

// Announces changes of a value kept in a Binding::stored box.
class BindingNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// A two-way reference to a value its owner keeps: read it, write it, and hear when it changes. Parents hand these
// to the children they create; a binding to a property does nothing once the owner is gone.
template <typename T>
class Binding {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T &)>;
    using Subscriber = std::function<QMetaObject::Connection(QObject *receiver, std::function<void()> onChange)>;

    Binding() = default;
    Binding(Getter get, Setter set, Subscriber subscribe = {})
        : m_get(std::move(get))
        , m_set(std::move(set))
        , m_subscribe(std::move(subscribe))
    {
    }

    // A property of a QObject: its read function, its write function and its change signal.
    template <typename Owner, typename Get, typename Set, typename Signal>
    static Binding property(Owner *owner, Get get, Set set, Signal changed)
    {
        QPointer<Owner> weak(owner);
        return Binding(
            [weak, get]() -> T { return weak ? T((weak.data()->*get)()) : T(); },
            [weak, set](const T &value) {
                if (weak)
                    (weak.data()->*set)(value);
            },
            [weak, changed](QObject *receiver, std::function<void()> onChange) {
                if (!weak)
                    return QMetaObject::Connection();
                return QObject::connect(weak.data(), changed, receiver, [onChange] { onChange(); });
            });
    }

    // A value of its own, for a binding that nothing else owns (previews and tests).
    static Binding stored(T initial)
    {
        struct Box {
            T value;
            BindingNotifier notifier;
        };
        auto box = std::make_shared<Box>();
        box->value = std::move(initial);
        return Binding([box]() -> T { return box->value; },
                       [box](const T &value) {
                           box->value = value;
                           emit box->notifier.changed();
                       },
                       [box](QObject *receiver, std::function<void()> onChange) {
                           return QObject::connect(&box->notifier, &BindingNotifier::changed, receiver,
                                                   [onChange] { onChange(); });
                       });
    }

    static Binding constant(T value)
    {
        return Binding([value]() -> T { return value; }, [](const T &) {});
    }

    T get() const { return m_get ? m_get() : T(); }
    void set(const T &value) const
    {
        if (m_set)
            m_set(value);
    }
    // Runs onChange on every change announcement of the owner, for as long as receiver lives.
    QMetaObject::Connection onChange(QObject *receiver, std::function<void()> onChange) const
    {
        return m_subscribe ? m_subscribe(receiver, std::move(onChange)) : QMetaObject::Connection();
    }
    bool isValid() const { return bool(m_get); }

private:
    Getter m_get;
    Setter m_set;
    Subscriber m_subscribe;
};

} // namespace platform
