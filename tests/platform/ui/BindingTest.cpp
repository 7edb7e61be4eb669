/*
 * Checks Binding's three kinds and the detents of PresentationOptions. A property binding reads,
 * writes and listens to a QObject through its getter, setter and signal. A stored binding keeps
 * one value shared by its copies, and a constant binding ignores writes.
 */
#include "platform/ui/Binding.h"
#include "platform/ui/PresentationOptions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class Owner : public QObject {
    Q_OBJECT
public:
    bool flag() const { return m_flag; }
    void setFlag(bool flag)
    {
        m_flag = flag;
        emit flagChanged(); // announces equal writes too, as records and settings do
    }
signals:
    void flagChanged();

private:
    bool m_flag = false;
};

TEST(UiBinding, PropertyBindingReadsWritesAndHearsItsOwner)
{
    auto owner = std::make_unique<Owner>();
    auto binding = platform::Binding<bool>::property(owner.get(), &Owner::flag, &Owner::setFlag, &Owner::flagChanged);
    QObject receiver;
    int heard = 0;
    binding.onChange(&receiver, [&] { ++heard; });

    binding.set(true);
    EXPECT_TRUE(owner->flag());
    EXPECT_TRUE(binding.get());
    owner->setFlag(true);
    // One notification comes from the binding's own write and one from the owner's equal write,
    // since the signal fires either way.
    EXPECT_EQ(heard, 2);

    // Once the owner is gone the binding reads the default and writes nowhere.
    owner.reset();
    EXPECT_FALSE(binding.get());
    binding.set(true);
    // onChange returns false when there is no owner left to listen to.
    EXPECT_FALSE(binding.onChange(&receiver, [] {}));
}

TEST(UiBinding, StoredAndConstantBindings)
{
    auto stored = platform::Binding<QString>::stored(QStringLiteral("a"));
    auto copy = stored;
    QObject receiver;
    int heard = 0;
    copy.onChange(&receiver, [&] { ++heard; });
    stored.set(QStringLiteral("b"));
    EXPECT_EQ(copy.get(), QStringLiteral("b"));
    // The copy shares the original's value and hears its write.
    EXPECT_EQ(heard, 1);

    auto constant = platform::Binding<int>::constant(4);
    constant.set(5);
    EXPECT_EQ(constant.get(), 4);
    EXPECT_FALSE(platform::Binding<int>().isValid());
}

TEST(UiPresentationOptions, DragIndicatorFollowsDetentsUnlessForced)
{
    using Options = platform::PresentationOptions;
    Options options;
    EXPECT_EQ(options.detents(), QStringList{Options::large});
    EXPECT_FALSE(options.dragIndicatorShown());
    QSignalSpy indicator(&options, &Options::dragIndicatorChanged);
    options.setDetents({Options::large, Options::medium, QStringLiteral("tiny")});
    // Detents come back ordered medium before large, and the unknown name is dropped.
    EXPECT_EQ(options.detents(), (QStringList{Options::medium, Options::large}));
    EXPECT_TRUE(options.dragIndicatorShown());
    EXPECT_EQ(indicator.count(), 1);
    // A forced visibility overrides the detent rule, which showed the indicator for two detents
    // and not for one.
    options.setDragIndicator(Options::Visibility::Hidden);
    EXPECT_FALSE(options.dragIndicatorShown());
    options.setDetents({Options::medium});
    options.setDragIndicator(Options::Visibility::Visible);
    EXPECT_TRUE(options.dragIndicatorShown());
    options.setDetents({});
    // An empty list falls back to large.
    EXPECT_EQ(options.detents(), QStringList{Options::large});
}

} // namespace

#include "BindingTest.moc"
