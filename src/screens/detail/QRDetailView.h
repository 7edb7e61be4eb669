#pragma once

#include "QRDetailViewObject.h"

#include "platform/foundation/URL.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ListProperty.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/ShareLink.h"
#include "screens/components/ActionResultView.h"
#include "screens/components/DocumentPickerViewRepresentable.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedButtonStyle.h"
#include "screens/components/SelectableTextViewRepresentable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace records {
class PublicSettings;
}

namespace screens {

// The detail screen of one stored code: its QR card, title and text, and the column of actions. It owns no record:
// whatever it changes goes to the presenter through the three callbacks, and the presenter passes isFavorite anew.
class QRDetailView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(QRDetailViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(screens::QRDetailViewObject *viewObject READ viewObject CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(platform::PresentationOptions *presentation READ presentation CONSTANT)
    Q_PROPERTY(screens::GradientBackgroundView *background READ background CONSTANT)
    // The result toasts, in drawing order.
    Q_PROPERTY(QQmlListProperty<screens::ActionResultView> toasts READ toastsForQml CONSTANT)
    Q_PROPERTY(screens::SelectableTextViewRepresentable *textView READ textView CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *favoriteRow READ favoriteRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *extractLinkRow READ extractLinkRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *copyContentRow READ copyContentRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *openLinkRow READ openLinkRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *shareRow READ shareRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *liveActivityRow READ liveActivityRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *saveImageRow READ saveImageRow CONSTANT)
    Q_PROPERTY(platform::ShareLink *shareLink READ shareLink CONSTANT)
    Q_PROPERTY(screens::DocumentPickerViewRepresentable *exportPicker READ exportPicker CONSTANT)
    Q_PROPERTY(QString favoriteRowSymbol READ favoriteRowSymbol NOTIFY isFavoriteChanged)
    Q_PROPERTY(QString favoriteRowText READ favoriteRowText NOTIFY isFavoriteChanged)
    Q_PROPERTY(bool offersLiveActivity READ offersLiveActivity CONSTANT)
    // Save Image and Add to Live Activity show the code's image; a text too long for one has none, and they are off.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)
    Q_PROPERTY(bool showsExtractLink READ showsExtractLink NOTIFY showsExtractLinkChanged)
    // A favourite without a title offers "Tap to Add Title" where the title would be.
    Q_PROPERTY(bool showsTapToAddTitle READ showsTapToAddTitle NOTIFY showsTapToAddTitleChanged)
    Q_PROPERTY(bool showsExportDocumentPicker READ showsExportDocumentPicker WRITE setShowsExportDocumentPicker
                   NOTIFY showsExportDocumentPickerChanged)
    // The width the screen offers its content, as its window measures it.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(bool isTwoColumnHeader READ isTwoColumnHeader NOTIFY isTwoColumnHeaderChanged)
    // The title prompt's buttons, Cancel then OK, as the alert draws them.
    Q_PROPERTY(QVariantList titlePromptButtons READ titlePromptButtons CONSTANT)

public:
    using ToggleFavorite = std::function<void(bool isFavorite, const std::optional<QString> &title)>;
    using OpenURLCompletion = std::function<void(bool opened)>;
    using OpenURL = std::function<void(const platform::URL &url, OpenURLCompletion completion)>;
    using UpdateURL = std::function<void(const QString &newText)>;
    using ViewObjectFactory = std::function<std::unique_ptr<QRDetailViewObject>()>;

    struct Callbacks {
        ToggleFavorite toggleFavorite;
        OpenURL openURL;
        UpdateURL updateURL;
    };

    // The two programs build the same screen; the share extension's has no Live Activity row.
    enum class Build { Application, Extension };

    // The header shows two columns on a pad offering at least this width (points).
    static constexpr double twoColumnMinimumWidth = 400;

    // The view object is made at once and kept for as long as the screen lives. Without settings, the program's
    // shared ones are read.
    QRDetailView(bool isFavorite, Callbacks callbacks, const ViewObjectFactory &makeViewObject,
                 platform::Environment *environment, Build build = Build::Application,
                 records::PublicSettings *settings = nullptr, QObject *parent = nullptr);
    ~QRDetailView() override;

    // The usual factory: the record's uuid, its title (none for history entries) and its text.
    static ViewObjectFactory viewObjectFactory(QString id, std::optional<QString> title, QString url);

    // What the presenter passes anew on each of its renders.
    void setIsFavorite(bool isFavorite);
    void setCallbacks(Callbacks callbacks);

    bool isFavorite() const { return m_isFavorite; }
    QRDetailViewObject *viewObject() const { return m_viewObject; }
    platform::Environment *environment() const { return m_environment; }
    platform::PresentationOptions *presentation() const { return m_presentation; }
    GradientBackgroundView *background() const { return m_background; }
    QList<ActionResultView *> toasts() const { return m_toasts; }
    QQmlListProperty<ActionResultView> toastsForQml() const { return platform::readOnlyListProperty(this, m_toasts); }
    ActionResultView *copiedToast() const { return m_copiedToast; }
    ActionResultView *activityToast() const { return m_activityToast; }
    ActionResultView *savedToast() const { return m_savedToast; }
    ActionResultView *saveErrorToast() const { return m_saveErrorToast; }
    ActionResultView *openURLErrorToast() const { return m_openURLErrorToast; }
    ActionResultView *activityErrorToast() const { return m_activityErrorToast; }
    ActionResultView *notSavedToast() const { return m_notSavedToast; }
    ActionResultView *openFailedToast() const { return m_openFailedToast; }
    SelectableTextViewRepresentable *textView() const { return m_textView; }
    RoundedButtonStyle *favoriteRow() const { return m_rows[0]; }
    RoundedButtonStyle *extractLinkRow() const { return m_rows[1]; }
    RoundedButtonStyle *copyContentRow() const { return m_rows[2]; }
    RoundedButtonStyle *openLinkRow() const { return m_rows[3]; }
    RoundedButtonStyle *shareRow() const { return m_rows[4]; }
    RoundedButtonStyle *liveActivityRow() const { return m_rows[5]; }
    RoundedButtonStyle *saveImageRow() const { return m_rows[6]; }
    platform::ShareLink *shareLink() const { return m_shareLink; }
    DocumentPickerViewRepresentable *exportPicker() const { return m_exportPicker; }
    QString favoriteRowSymbol() const;
    QString favoriteRowText() const;
    bool offersLiveActivity() const { return m_build == Build::Application; }
    bool hasImage() const { return m_viewObject->hasQRImage(); }
    bool showsExtractLink() const;
    bool showsTapToAddTitle() const;
    bool showsExportDocumentPicker() const { return m_showsExportDocumentPicker; }
    void setShowsExportDocumentPicker(bool shows);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    bool isTwoColumnHeader() const;

    // A text of the screen in the user's language.
    Q_INVOKABLE QString localized(const QString &key) const;

    // The screen has appeared.
    Q_INVOKABLE void appear();
    void autoTrimOnAppear();

    Q_INVOKABLE void toggleFavoriteAction();
    // A tap on the title or on "Tap to Add Title".
    Q_INVOKABLE void presentTitlePrompt();
    // A key pressed on the focused title: Return, Enter and Space open the prompt as a tap does. Whether it was taken.
    Q_INVOKABLE bool titleKeyPressed(int key, bool autoRepeat);
    Q_INVOKABLE void confirmTitle();
    QVariantList titlePromptButtons() const;
    // A button of the title prompt was chosen (Escape chooses Cancel): only OK confirms.
    Q_INVOKABLE void titlePromptButtonChosen(int index);
    Q_INVOKABLE void extractLinkAction();
    Q_INVOKABLE void copyContentAction();
    Q_INVOKABLE void openLinkAction();
    // The share row was tapped: counted, and its share sheet opens.
    Q_INVOKABLE void shareAction();
    Q_INVOKABLE void addToLiveActivityAction();
    Q_INVOKABLE void saveImageAction();
    // The presenter could not store the code shown: the failure toast and the error haptic tell the user.
    void notSaved();
    // Writes the QR image as a PNG into the picked folder. Wired to the export picker, which nothing offers yet.
    void exportPNG(const platform::URL &folder);

signals:
    void isFavoriteChanged();
    void hasImageChanged();
    void showsExtractLinkChanged();
    void showsTapToAddTitleChanged();
    void showsExportDocumentPickerChanged();
    void availableWidthChanged();
    void isTwoColumnHeaderChanged();

private:
    // The first link of the text, or the text itself.
    static QString linkOrText(const QString &text);
    // Replaces the text by its first link and tells the presenter; false when no image could be made.
    bool replaceTextByLink();
    ActionResultView *makeToast(bool (QRDetailViewObject::*get)() const, void (QRDetailViewObject::*set)(bool),
                                void (QRDetailViewObject::*changed)(), const char *symbol, const char *text);
    void updateTextView();
    void updateRowState();
    void updateHeader();

    bool m_isFavorite = false;
    Callbacks m_callbacks;
    Build m_build;
    QPointer<records::PublicSettings> m_settings;
    QPointer<platform::Environment> m_environment;
    QRDetailViewObject *m_viewObject = nullptr;
    platform::PresentationOptions *m_presentation = nullptr;
    GradientBackgroundView *m_background = nullptr;
    ActionResultView *m_copiedToast = nullptr;
    ActionResultView *m_activityToast = nullptr;
    ActionResultView *m_savedToast = nullptr;
    ActionResultView *m_saveErrorToast = nullptr;
    ActionResultView *m_openURLErrorToast = nullptr;
    ActionResultView *m_activityErrorToast = nullptr;
    ActionResultView *m_notSavedToast = nullptr;
    ActionResultView *m_openFailedToast = nullptr;
    QList<ActionResultView *> m_toasts;
    SelectableTextViewRepresentable *m_textView = nullptr;
    RoundedButtonStyle *m_rows[7] = {};
    platform::ShareLink *m_shareLink = nullptr;
    DocumentPickerViewRepresentable *m_exportPicker = nullptr;
    bool m_showsExportDocumentPicker = false;
    double m_availableWidth = 0;
    bool m_twoColumns = false;
    bool m_showsExtractLink = false;
    bool m_showsTapToAddTitle = false;
};

} // namespace screens
