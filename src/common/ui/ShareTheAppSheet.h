#pragma once

#include "platform/runtime/MainQueue.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Binding.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/ShareLink.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

namespace platform {
class Environment;
}

namespace WendricCommon {

// The content of one presentation of the share-this-app sheet: the store page's QR code with the icon in its
// centre, and the store, share, copy and save buttons. Copy and save show a check mark for 1.5 s.
class ShareTheAppSheetContentView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString appURL READ appURLText CONSTANT)
    Q_PROPERTY(QObject *background READ background CONSTANT)
    Q_PROPERTY(bool hasComposedImage READ hasComposedImage CONSTANT)
    Q_PROPERTY(QImage composedImage READ composedImage CONSTANT)
    Q_PROPERTY(QImage storeSymbol READ storeSymbol CONSTANT)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)
    Q_PROPERTY(QString saveSymbol READ saveSymbol NOTIFY savedChanged)
    Q_PROPERTY(platform::ShareLink *shareLink READ shareLink CONSTANT)
    Q_PROPERTY(platform::PresentationOptions *presentation READ presentation CONSTANT)

public:
    static constexpr double qrSize = 1000;
    static constexpr double confirmationDuration = 1.5;

    ShareTheAppSheetContentView(platform::URL appURL, QImage appIcon, QObject *background,
                                const platform::Environment *environment, QObject *parent = nullptr);

    // The QR image of the link at size 1000 with the icon drawn into its centre; none when no QR image is made.
    static std::optional<QImage> makeComposedImage(const platform::URL &appURL, const QImage &appIcon);
    // The centred square of the icon in an image of the given size: a fifth of the shorter side.
    static QRectF iconRect(QSizeF imageSize);
    // A fifth of the square's side.
    static double iconCornerRadius(QSizeF imageSize);

    platform::URL appURL() const { return m_appURL; }
    QString appURLText() const { return m_appURL.absoluteString(); }
    QObject *background() const { return m_background; }
    bool hasComposedImage() const { return m_composedImage.has_value(); }
    QImage composedImage() const { return m_composedImage.value_or(QImage()); }
    QImage storeSymbol() const;
    bool saved() const { return m_saved; }
    bool copied() const { return m_copied; }
    QString copySymbol() const;
    QString saveSymbol() const;
    platform::ShareLink *shareLink() const { return m_shareLink; }
    platform::PresentationOptions *presentation() const { return m_presentation; }

    // The four buttons. Share presents the platform share sheet with the link.
    Q_INVOKABLE void openStore();
    Q_INVOKABLE void share();
    Q_INVOKABLE void copyLink();
    // The check mark shows only when the image was written; a failed write goes to the console.
    Q_INVOKABLE void saveImage();

signals:
    void savedChanged();
    void copiedChanged();

private:
    void setSaved(bool saved);
    void setCopied(bool copied);
    // A one-shot 1.5 s timer whose block sets the flag back on the next turn; it is never cancelled.
    std::shared_ptr<platform::Timer> startResetTimer(void (ShareTheAppSheetContentView::*reset)(bool));

    platform::URL m_appURL;
    QImage m_appIcon;
    QPointer<QObject> m_background;
    std::optional<QImage> m_composedImage;
    bool m_saved = false;
    bool m_copied = false;
    std::shared_ptr<platform::Timer> m_savedTimer;
    std::shared_ptr<platform::Timer> m_copiedTimer;
    platform::ShareLink *m_shareLink;
    platform::PresentationOptions *m_presentation;
};

// The share-this-app sheet attached to a screen and driven by its binding. A new presentation within half a second
// of the last dismissal is refused (the binding is set back to false); the window stays anchored to the real
// dismissal.
class ShareTheAppSheet : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShareTheAppSheetObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(WendricCommon::ShareTheAppSheetContentView *content READ content NOTIFY contentChanged)

public:
    static constexpr double reopenInterval = 0.5;
    static constexpr double guardDelay = 0.1;

    ShareTheAppSheet(platform::URL appURL, QImage appIcon, platform::Binding<bool> isPresented, QObject *background,
                     const platform::Environment *environment, QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented.get(); }
    void setIsPresented(bool presented);
    // The content of the current (or last) presentation; made anew at each presentation.
    ShareTheAppSheetContentView *content() const { return m_content; }
    QDateTime lastDismissTime() const { return m_lastDismissTime; }

signals:
    void isPresentedChanged();
    void contentChanged();

private:
    void isPresentedDidChange();

    platform::URL m_appURL;
    QImage m_appIcon;
    platform::Binding<bool> m_isPresented;
    QPointer<QObject> m_background;
    QPointer<const platform::Environment> m_environment;
    QDateTime m_lastDismissTime;
    ShareTheAppSheetContentView *m_content = nullptr;
};

// Attaches the sheet to a screen (parent): appURL is shared, appIcon drawn in the code, background drawn behind
// the content by the caller's QML.
ShareTheAppSheet *shareTheAppSheet(const platform::URL &appURL, const QImage &appIcon,
                                   platform::Binding<bool> isPresented, QObject *background,
                                   const platform::Environment *environment, QObject *parent);

} // namespace WendricCommon
