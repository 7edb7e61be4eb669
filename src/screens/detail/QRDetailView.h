#pragma once

#include "QRDetailViewObject.h"

#include "platform/URL.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ShareLink.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PublicSettings;

namespace screens {

// The detail screen of one stored code: its QR card, title and text, and the column of actions. It owns no record:
// whatever it changes goes to the presenter through the three callbacks, and the presenter passes isFavorite anew.
class QRDetailView : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(screens::QRDetailViewObject *viewObject READ viewObject CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment NOTIFY environmentChanged)
    Q_PROPERTY(platform::ShareLink *shareLink READ shareLink CONSTANT)
    Q_PROPERTY(bool offersLiveActivity READ offersLiveActivity CONSTANT)
    Q_PROPERTY(bool showsExtractLink READ showsExtractLink NOTIFY showsExtractLinkChanged)
    Q_PROPERTY(bool showsExportDocumentPicker READ showsExportDocumentPicker WRITE setShowsExportDocumentPicker
                   NOTIFY showsExportDocumentPickerChanged)
    // The width the screen offers its content, as the window measures it.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(bool isTwoColumnHeader READ isTwoColumnHeader NOTIFY isTwoColumnHeaderChanged)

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

    QRDetailView(bool isFavorite, Callbacks callbacks, ViewObjectFactory makeViewObject,
                 Build build = Build::Application, QObject *parent = nullptr);
    ~QRDetailView() override;

    // The usual factory: the record's uuid, its title (none for history entries) and its text.
    static ViewObjectFactory viewObjectFactory(QString id, std::optional<QString> title, QString url);

    // What the presenter passes on each of its renders.
    void setIsFavorite(bool isFavorite);
    void setCallbacks(Callbacks callbacks);
    // Defaults to the program's shared settings.
    void setSettings(PublicSettings *settings);
    void setEnvironment(platform::Environment *environment);

    bool isFavorite() const { return m_isFavorite; }
    // Made on first use and kept for as long as the screen lives.
    QRDetailViewObject *viewObject() const;
    platform::Environment *environment() const { return m_environment; }
    platform::ShareLink *shareLink() const { return m_shareLink; }
    bool offersLiveActivity() const { return m_build == Build::Application; }
    // The text holds a link that is not the whole text.
    bool showsExtractLink() const;
    bool showsExportDocumentPicker() const { return m_showsExportDocumentPicker; }
    void setShowsExportDocumentPicker(bool shows);
    double availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(double width);
    bool isTwoColumnHeader() const;

    // The screen has appeared.
    Q_INVOKABLE void appear();
    void autoTrimOnAppear();

    Q_INVOKABLE void toggleFavoriteAction();
    // A tap on the title or on "Tap to Add Title".
    Q_INVOKABLE void presentTitlePrompt();
    Q_INVOKABLE void confirmTitle();
    Q_INVOKABLE void extractLinkAction();
    Q_INVOKABLE void copyContentAction();
    Q_INVOKABLE void openLinkAction();
    // The share row was tapped: counted, and its share sheet opens.
    Q_INVOKABLE void shareAction();
    Q_INVOKABLE void addToLiveActivityAction();
    Q_INVOKABLE void saveImageAction();
    // Writes the QR image as a PNG into the picked folder (not offered anywhere yet).
    void exportPNG(const platform::URL &folder);
    Q_INVOKABLE void exportPNG(const QUrl &folder);

signals:
    void isFavoriteChanged();
    void environmentChanged();
    void showsExtractLinkChanged();
    void showsExportDocumentPickerChanged();
    void availableWidthChanged();
    void isTwoColumnHeaderChanged();

private:
    // The first link of the text, or the text itself.
    static QString linkOrText(const QString &text);
    // Replaces the text by its first link and tells the presenter; false when no image could be made.
    bool replaceTextByLink();
    void connectViewObject(QRDetailViewObject *object) const;
    void updateHeader();

    bool m_isFavorite = false;
    Callbacks m_callbacks;
    ViewObjectFactory m_makeViewObject;
    Build m_build;
    mutable QPointer<QRDetailViewObject> m_viewObject;
    QPointer<PublicSettings> m_settings;
    QPointer<platform::Environment> m_environment;
    platform::ShareLink *m_shareLink = nullptr;
    bool m_showsExportDocumentPicker = false;
    double m_availableWidth = 0;
    bool m_twoColumns = false;
    bool m_showsExtractLink = false;
};

} // namespace screens
