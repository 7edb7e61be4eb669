#pragma once

#include "records/HistoryAdd.h"
#include "records/Records.h"

#include "platform/foundation/URL.h"
#include "platform/ui/Environment.h"
#include "screens/detail/QRDetailView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace platform::store {
class ModelContainer;
}

namespace extension {

// Sendlet's root view: stores the shared text as a new history entry, looks up a favourite with that text and
// shows the text in the detail screen (the extension build) in a sheet. The records the screen changes are written
// here; closing the sheet ends the request.
class ActionContentView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActionContentViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isShowingSheet READ isShowingSheet WRITE setIsShowingSheet NOTIFY isShowingSheetChanged)
    // The sheet's content, made when the sheet first shows.
    Q_PROPERTY(screens::QRDetailView *detailView READ detailView NOTIFY detailViewChanged)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    using CloseAction = std::function<void()>;
    using OpenURLAction = std::function<bool(const platform::URL &)>;

    // Stores the entry (add-history saves, trying again while another program saves) and counts the share.
    ActionContentView(const QString &qrContent, CloseAction closeAction, OpenURLAction openURLAction,
                      platform::Environment *environment, QObject *parent = nullptr);
    ~ActionContentView() override;

    platform::store::ModelContainer &modelContainer() const { return *m_modelContainer; }
    records::History *newQRCode() const { return m_newQRCode; }
    records::Favorite *correspondedFavorite() const { return m_correspondedFavorite; }
    bool isShowingSheet() const { return m_isShowingSheet; }
    void setIsShowingSheet(bool showing);
    screens::QRDetailView *detailView() const { return m_detailView; }
    platform::Environment *environment() const { return m_environment; }
    // The shared code is still on its way into the store.
    bool isSaving() const { return m_add && m_add->isPending(); }
    // The shared code could not be stored: the sheet said so.
    bool notSaved() const { return m_notSaved; }

    void findCorrespondingFavorite();
    screens::QRDetailView *makeDetailView();
    // The view has appeared.
    Q_INVOKABLE void showDetailOnAppear();
    void closeOnSheetDismiss();
    void toggleFavorite(bool isFavorite, const std::optional<QString> &title);
    void updateURL(const QString &newText);

signals:
    void isShowingSheetChanged();
    void detailViewChanged();
    // The shared code is in the store, or given up on.
    void savingFinished();

private:
    void setCorrespondedFavorite(records::Favorite *favorite);
    void addToHistory(records::History *history);
    void addFinished(bool saved, const QString &failure);
    // The entry is no longer wanted in the history: out of the store, or no further on its way there.
    void dropNewQRCode();

    platform::store::ModelContainer *m_modelContainer = nullptr;
    CloseAction m_closeAction;
    OpenURLAction m_openURLAction;
    QPointer<platform::Environment> m_environment;
    bool m_isShowingSheet = false;
    records::History *m_newQRCode = nullptr;
    records::Favorite *m_correspondedFavorite = nullptr;
    screens::QRDetailView *m_detailView = nullptr;
    QPointer<records::HistoryAdd> m_add;
    bool m_notSaved = false;
    platform::Environment *m_sheetEnvironment = nullptr;
};

} // namespace extension
