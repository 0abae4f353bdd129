#pragma once

// The application object and the form: start-up, the event loop, the main
// window and the standard handling of errors that escape an event handler.

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <exception>
#include <memory>
#include <vector>

class QApplication;
class QCloseEvent;
class TBlockedCloseRequests;
class TDestroyedWindows;
class TX11ServerLoss;
class QShowEvent;

// A top-level window. The first form the application creates is its main
// form: closing it ends the program.
class TForm : public QWidget {
    Q_OBJECT
    // The font's character height in pixels, as a negative number.
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(TPosition Position READ Position WRITE setPosition)

public:
    // poScreenCenter: centred on the primary screen's work area when first shown.
    enum TPosition { poDesigned, poScreenCenter };
    Q_ENUM(TPosition)

    explicit TForm(QWidget* Parent = nullptr);
    ~TForm() override;

    int FontHeight() const;
    void setFontHeight(int Height);
    TPosition Position() const { return FPosition; }
    void setPosition(TPosition Position) { FPosition = Position; }

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    TPosition FPosition = poDesigned;
    bool FPlaced = false;
};

// The application object: there is one, Application, for the life of the
// process.
class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets up the toolkit; Qt takes its own options (such as -platform)
    // from the command line, the program none.
    void Initialize(int& Argc, char** Argv);

    // The main form owns the program's taskbar button. Qt's top-level
    // windows always do, so this only records the choice.
    bool MainFormOnTaskbar = false;

    // Creates a form from its description and stores it in Reference. The
    // application owns it; the first one created is the main form.
    template <class TFormClass> void CreateForm(TFormClass*& Reference) {
        Reference = new TFormClass();
        AddForm(Reference);
    }

    // Shows the main form and runs the event loop until the program is asked
    // to end, then finalizes.
    void Run();

    // Releases the forms and takes the toolkit down. Qt must go before main
    // returns: its own globals are gone by the time ours are destroyed. On
    // Wayland a teardown that has not ended within 3 seconds ends the
    // process, with status 0 and a line on the error stream that says so
    // (see qt/TeardownDeadline.h).
    void Finalize();

    // Handles every pending event (input, repaint, close) and returns when
    // none is left. Event handlers it runs may call it again.
    void ProcessMessages();

    // Asks the program to end: at once between event handlers, or when the
    // outermost running handler has returned.
    void Terminate();
    // An end asked for and waiting for the running handlers to return.
    bool Terminated() const { return FTerminated; }

    TForm* MainForm() const { return FMainForm; }

    // Qt's own texts (the edit's context menu, the error box's buttons) in
    // the language of the locale, from Qt's translations where they are
    // installed; in English where they are not (false). Initialize loads
    // them for the user's locale. The program's own texts stay as they are.
    bool LoadQtTranslations(const QLocale& Locale);

    // Shown as the caption of the standard error box.
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Title) { FTitle = Title; }

    // Runs an event handler. An error escaping it does not go on into Qt,
    // it goes to HandleException, and the handler's caller goes on.
    template <class THandler> void CallHandler(THandler&& Handler) noexcept {
        const THandlerScope Scope(*this);
        try {
            Handler();
        } catch (const std::exception& Error) {
            HandleException(Error);
        } catch (...) {
            HandleUnknownException();
        }
    }

    // Shows the error in the standard error box (see ErrorBox.h), owned by
    // the active window, under the application's title.
    void HandleException(const std::exception& Error);

private:
    friend class TForm;

    // Counts the running event handlers; a termination asked for while any
    // runs is carried out when the last of them returns.
    class THandlerScope {
    public:
        explicit THandlerScope(TApplication& App) : FApp(App) { ++FApp.FHandlerDepth; }
        ~THandlerScope() { FApp.LeaveHandler(); }
        THandlerScope(const THandlerScope&) = delete;
        THandlerScope& operator=(const THandlerScope&) = delete;

    private:
        TApplication& FApp;
    };

    void AddForm(TForm* Form);
    void RemoveForm(TForm* Form);
    void LeaveHandler();
    void HandleUnknownException();

    std::unique_ptr<QApplication> FQtApp;
    std::unique_ptr<TBlockedCloseRequests> FBlockedCloses;
    std::unique_ptr<TDestroyedWindows> FDestroyedWindows;
    std::unique_ptr<TX11ServerLoss> FX11ServerLoss;
    std::unique_ptr<QTranslator> FQtTranslations;
    std::vector<TForm*> FForms;
    TForm* FMainForm = nullptr;
    QString FTitle;
    int FHandlerDepth = 0;
    bool FTerminated = false;
};

// The one application object, never destroyed.
extern TApplication* const Application;

// The default title: the executable's file name without its folder, cut at
// the first ".", with every character after the first in lower case.
QString TitleFromExeName(const QString& ExePath);
