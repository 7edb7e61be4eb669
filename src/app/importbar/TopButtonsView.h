#pragma once

#include "TopBarButtonStyle.h"

#include "app/scanner/ScanOverlayView.h"
#include "app/scanner/ScanViewRepresentable.h"

#include "platform/foundation/URL.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "records/Records.h"

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace app {

// The import bar: three joined buttons (paste, photo, camera) through which a code enters the application. Each
// import becomes a new History handed to the main screen through newQRCode; the two failures call the main screen's
// actions. It also serves the import hosts of the application's URLs.
class TopButtonsView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TopButtonsViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool highlight READ highlight NOTIFY highlightChanged)
    Q_PROPERTY(QUrl imageSelection READ imageSelection WRITE setImageSelection NOTIFY imageSelectionChanged)
    Q_PROPERTY(bool isPresentedImagePicker READ isPresentedImagePicker WRITE setIsPresentedImagePicker
                   NOTIFY isPresentedImagePickerChanged)
    // The folder the picker opens in, looked up at each opening.
    Q_PROPERTY(QUrl imagePickerFolder READ imagePickerFolder NOTIFY isPresentedImagePickerChanged)
    Q_PROPERTY(bool isPresentingScanner READ isPresentingScanner WRITE setIsPresentingScanner
                   NOTIFY isPresentingScannerChanged)
    Q_PROPERTY(bool openAfterScan READ openAfterScan NOTIFY openAfterScanChanged)
    Q_PROPERTY(bool noCameraPermission READ noCameraPermission WRITE setNoCameraPermission
                   NOTIFY noCameraPermissionChanged)
    Q_PROPERTY(bool showFlickAnimation READ showFlickAnimation NOTIFY showFlickAnimationChanged)
    // The shadow pulses between the primary colour and black while this is true.
    Q_PROPERTY(bool shadowPulses READ shadowPulses NOTIFY showFlickAnimationChanged)
    Q_PROPERTY(double separatorOpacity READ separatorOpacity NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList strokeColors READ strokeColors NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF strokeStartPoint READ strokeStartPoint NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF strokeEndPoint READ strokeEndPoint NOTIFY appearanceChanged)
    Q_PROPERTY(double innerGlowOpacity READ innerGlowOpacity NOTIFY appearanceChanged)
    Q_PROPERTY(double innerGlowLineWidth READ innerGlowLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(app::TopBarButtonStyle *pasteButtonStyle READ pasteButtonStyle CONSTANT)
    Q_PROPERTY(app::TopBarButtonStyle *photoButtonStyle READ photoButtonStyle CONSTANT)
    Q_PROPERTY(app::TopBarButtonStyle *scanButtonStyle READ scanButtonStyle CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    // The scanner sheet's content: made when the sheet opens, released (with the camera) when it closes.
    Q_PROPERTY(app::ScanViewRepresentable *scanView READ scanView NOTIFY scannerChanged)
    Q_PROPERTY(app::ScanOverlayView *scanOverlay READ scanOverlay NOTIFY scannerChanged)

public:
    using Action = std::function<void()>;
    // Reads the code in a picked photo: the file's picture and the code in it, none when either is missing.
    using PhotoReader = std::function<std::optional<QString>(const QUrl &photo)>;

    static constexpr double barHeight = 80;
    static constexpr double cornerRadius = 12;
    static constexpr double horizontalPadding = 28;
    static constexpr double shadowRadius = 12;

    TopButtonsView(platform::Binding<records::History *> newQRCode, Action noNewContentAction,
                   Action noCodeInImageAction, bool highlight, platform::Environment *environment,
                   QObject *parent = nullptr);

    bool highlight() const { return m_highlight; }
    // The main screen passes its current highlight anew; the bar reappears with it.
    void setHighlight(bool highlight);
    QUrl imageSelection() const { return m_imageSelection; }
    void setImageSelection(const QUrl &selection);
    bool isPresentedImagePicker() const { return m_isPresentedImagePicker; }
    void setIsPresentedImagePicker(bool presented);
    static QUrl imagePickerFolder();
    bool isPresentingScanner() const { return m_isPresentingScanner; }
    void setIsPresentingScanner(bool presenting);
    bool openAfterScan() const { return m_openAfterScan; }
    bool noCameraPermission() const { return m_noCameraPermission; }
    void setNoCameraPermission(bool denied);
    bool showFlickAnimation() const { return m_showFlickAnimation; }
    bool shadowPulses() const { return m_highlight && m_showFlickAnimation; }
    double separatorOpacity() const;
    QVariantList strokeColors() const;
    QPointF strokeStartPoint() const;
    QPointF strokeEndPoint() const;
    double innerGlowOpacity() const;
    double innerGlowLineWidth() const;
    TopBarButtonStyle *pasteButtonStyle() const { return m_pasteStyle; }
    TopBarButtonStyle *photoButtonStyle() const { return m_photoStyle; }
    TopBarButtonStyle *scanButtonStyle() const { return m_scanStyle; }
    platform::Environment *environment() const { return m_environment; }
    ScanViewRepresentable *scanView() const { return m_scanView; }
    ScanOverlayView *scanOverlay() const { return m_scanOverlay; }

    // A text of the bar in the user's language.
    Q_INVOKABLE QString localized(const QString &key) const;

    // The bar has appeared.
    Q_INVOKABLE void appear();
    // The photo and camera buttons.
    Q_INVOKABLE void presentImagePicker();
    Q_INVOKABLE void presentScanner();

    // The general pasteboard's link as text, else its text; nothing when it holds neither.
    static std::optional<QString> pasteboardText();
    Q_INVOKABLE void pasteFromClipboard();
    void scanSelectedPhoto();
    // The bar reads photos with the QR toolkit; tests put in a reader they control.
    void setPhotoReader(PhotoReader reader) { m_readPhoto = std::move(reader); }
    static std::optional<QString> readPhoto(const QUrl &photo);
    // The scanner's result, kept as scanned.
    Q_INVOKABLE void handleScanResult(const QString &text);
    void makeHistory(const QString &text);
    // The open-URL handler of "scan", "scanImage" and "paste": true when it carried the URL out.
    bool handleImportURL(const platform::URL &url);

signals:
    void highlightChanged();
    void imageSelectionChanged();
    void isPresentedImagePickerChanged();
    void isPresentingScannerChanged();
    void openAfterScanChanged();
    void noCameraPermissionChanged();
    void showFlickAnimationChanged();
    void appearanceChanged();
    void scannerChanged();
    // The pasteboard held a text longer than the programs take in; nothing was imported.
    void pastedTextTooLong();

private:
    void setOpenAfterScan(bool open);
    void setShowFlickAnimation(bool show);
    void importPhotoCode(const std::optional<QString> &found);
    records::History *newHistory(const QString &text);
    void makeScanner();
    void releaseScanner();

    platform::Binding<records::History *> m_newQRCode;
    Action m_noNewContentAction;
    Action m_noCodeInImageAction;
    PhotoReader m_readPhoto = &TopButtonsView::readPhoto;
    bool m_highlight;
    QPointer<platform::Environment> m_environment;
    TopBarButtonStyle *m_pasteStyle;
    TopBarButtonStyle *m_photoStyle;
    TopBarButtonStyle *m_scanStyle;
    QUrl m_imageSelection;
    bool m_isPresentedImagePicker = false;
    bool m_isPresentingScanner = false;
    bool m_openAfterScan = false;
    bool m_noCameraPermission = false;
    bool m_showFlickAnimation = false;
    // Counts the photos picked: only the last one's code is imported.
    quint64 m_photoPicks = 0;
    QPointer<ScanViewRepresentable> m_scanView;
    QPointer<ScanOverlayView> m_scanOverlay;
};

} // namespace app
