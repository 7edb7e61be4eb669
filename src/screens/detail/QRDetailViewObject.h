#pragma once

#include "platform/ui/PhotoLibrary.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace screens {

// The state behind one presentation of the detail screen: the code shown, its QR image, the toast flags, the
// title prompt and the two haptic counters.
class QRDetailViewObject : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isPresentedCopiedAlert READ isPresentedCopiedAlert WRITE setIsPresentedCopiedAlert
                   NOTIFY isPresentedCopiedAlertChanged)
    Q_PROPERTY(bool isPresentedSavedResult READ isPresentedSavedResult WRITE setIsPresentedSavedResult
                   NOTIFY isPresentedSavedResultChanged)
    Q_PROPERTY(bool isPresentedSaveErrorResult READ isPresentedSaveErrorResult WRITE setIsPresentedSaveErrorResult
                   NOTIFY isPresentedSaveErrorResultChanged)
    Q_PROPERTY(bool isPresentedOpenURLErrorResult READ isPresentedOpenURLErrorResult
                   WRITE setIsPresentedOpenURLErrorResult NOTIFY isPresentedOpenURLErrorResultChanged)
    Q_PROPERTY(bool isPresentedActivityAlert READ isPresentedActivityAlert WRITE setIsPresentedActivityAlert
                   NOTIFY isPresentedActivityAlertChanged)
    // Add to Live Activity where the system already says it shows none.
    Q_PROPERTY(bool isPresentedActivityErrorResult READ isPresentedActivityErrorResult
                   WRITE setIsPresentedActivityErrorResult NOTIFY isPresentedActivityErrorResultChanged)
    // The code shown could not be stored.
    Q_PROPERTY(bool isPresentedNotSavedResult READ isPresentedNotSavedResult WRITE setIsPresentedNotSavedResult
                   NOTIFY isPresentedNotSavedResultChanged)
    // Open Link with a link that no application of the desktop could open.
    Q_PROPERTY(bool isPresentedOpenFailedResult READ isPresentedOpenFailedResult
                   WRITE setIsPresentedOpenFailedResult NOTIFY isPresentedOpenFailedResultChanged)
    Q_PROPERTY(int successTrigger READ successTrigger WRITE setSuccessTrigger NOTIFY successTriggerChanged)
    Q_PROPERTY(int errorTrigger READ errorTrigger WRITE setErrorTrigger NOTIFY errorTriggerChanged)
    Q_PROPERTY(bool isPresentedTitleAlert READ isPresentedTitleAlert WRITE setIsPresentedTitleAlert
                   NOTIFY isPresentedTitleAlertChanged)
    Q_PROPERTY(QString titleAlertInputText READ titleAlertInputText WRITE setTitleAlertInputText
                   NOTIFY titleAlertInputTextChanged)
    Q_PROPERTY(QString id READ id NOTIFY idChanged)
    // The title, or the empty text when there is none; hasTitle tells the two apart.
    Q_PROPERTY(QString title READ titleText NOTIFY titleChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY titleChanged)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)
    // Replaced only together with url, so urlChanged announces it too.
    Q_PROPERTY(QImage qrImage READ qrImage NOTIFY urlChanged)
    // False for a text no QR code can hold: the card then says so.
    Q_PROPERTY(bool hasQRImage READ hasQRImage NOTIFY urlChanged)

public:
    static constexpr qreal qrImageSize = 1000;

    QRDetailViewObject(QString id, std::optional<QString> title, QString url, QObject *parent = nullptr);

    bool isPresentedCopiedAlert() const { return m_isPresentedCopiedAlert; }
    void setIsPresentedCopiedAlert(bool value);
    bool isPresentedSavedResult() const { return m_isPresentedSavedResult; }
    void setIsPresentedSavedResult(bool value);
    bool isPresentedSaveErrorResult() const { return m_isPresentedSaveErrorResult; }
    void setIsPresentedSaveErrorResult(bool value);
    bool isPresentedOpenURLErrorResult() const { return m_isPresentedOpenURLErrorResult; }
    void setIsPresentedOpenURLErrorResult(bool value);
    bool isPresentedActivityAlert() const { return m_isPresentedActivityAlert; }
    void setIsPresentedActivityAlert(bool value);
    bool isPresentedActivityErrorResult() const { return m_isPresentedActivityErrorResult; }
    void setIsPresentedActivityErrorResult(bool value);
    bool isPresentedNotSavedResult() const { return m_isPresentedNotSavedResult; }
    void setIsPresentedNotSavedResult(bool value);
    bool isPresentedOpenFailedResult() const { return m_isPresentedOpenFailedResult; }
    void setIsPresentedOpenFailedResult(bool value);
    int successTrigger() const { return m_successTrigger; }
    void setSuccessTrigger(int value);
    int errorTrigger() const { return m_errorTrigger; }
    void setErrorTrigger(int value);
    bool isPresentedTitleAlert() const { return m_isPresentedTitleAlert; }
    void setIsPresentedTitleAlert(bool value);
    QString titleAlertInputText() const { return m_titleAlertInputText; }
    void setTitleAlertInputText(const QString &value);

    QString id() const { return m_id; }
    std::optional<QString> title() const { return m_title; }
    void setTitle(const std::optional<QString> &title);
    QString titleText() const { return m_title.value_or(QString()); }
    bool hasTitle() const { return m_title.has_value(); }
    QString url() const { return m_url; }
    QImage qrImage() const { return m_qrImage; }
    bool hasQRImage() const { return !m_qrImage.isNull(); }
    // The text and its image change together.
    void setURL(const QString &url, const QImage &qrImage);

    // The photo library's answer to a save of the QR image.
    void saveCompleted(const QImage &image, const std::optional<platform::PhotoLibraryError> &error,
                       void *contextInfo);

    // Starts the Live Activity of the code as it is now; nobody waits for it.
    void requestLiveActivity();

    // The QR image of a text at the screen's size; an empty image when none can be made.
    static QImage makeQRImage(const QString &text);

signals:
    void isPresentedCopiedAlertChanged();
    void isPresentedSavedResultChanged();
    void isPresentedSaveErrorResultChanged();
    void isPresentedOpenURLErrorResultChanged();
    void isPresentedActivityAlertChanged();
    void isPresentedActivityErrorResultChanged();
    void isPresentedNotSavedResultChanged();
    void isPresentedOpenFailedResultChanged();
    void successTriggerChanged();
    void errorTriggerChanged();
    void isPresentedTitleAlertChanged();
    void titleAlertInputTextChanged();
    void idChanged();
    void titleChanged();
    void urlChanged();

private:
    bool m_isPresentedCopiedAlert = false;
    bool m_isPresentedSavedResult = false;
    bool m_isPresentedSaveErrorResult = false;
    bool m_isPresentedOpenURLErrorResult = false;
    bool m_isPresentedActivityAlert = false;
    bool m_isPresentedActivityErrorResult = false;
    bool m_isPresentedNotSavedResult = false;
    bool m_isPresentedOpenFailedResult = false;
    int m_successTrigger = 0;
    int m_errorTrigger = 0;
    bool m_isPresentedTitleAlert = false;
    QString m_titleAlertInputText;
    QString m_id;
    std::optional<QString> m_title;
    QString m_url;
    QImage m_qrImage;
};

} // namespace screens
