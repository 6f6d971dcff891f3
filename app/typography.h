// `Typography`: the window's type sizes in pixels, named for what they set, so a view says which kind of text or
// symbol it shows and the scale is read in one place. Text sizes first, then the sizes of symbols that stand on
// their own; a symbol beside a text takes that text's size. The same in every appearance. Any thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Typography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Small print: hints under a field, notes, the access problems' list.
    Q_PROPERTY(int caption READ caption CONSTANT FINAL)
    // Secondary lines: counts, labels of values, small buttons.
    Q_PROPERTY(int footnote READ footnote CONSTANT FINAL)
    // Table cells and the texts of panels.
    Q_PROPERTY(int callout READ callout CONSTANT FINAL)
    // Running text and the sidebar's rows.
    Q_PROPERTY(int body READ body CONSTANT FINAL)
    // The table's title and the application's name in the about dialog.
    Q_PROPERTY(int headline READ headline CONSTANT FINAL)
    // A sheet's title.
    Q_PROPERTY(int title READ title CONSTANT FINAL)
    // The application's name at the top of the sidebar.
    Q_PROPERTY(int brand READ brand CONSTANT FINAL)
    // The empty table's sentence.
    Q_PROPERTY(int emptyTitle READ emptyTitle CONSTANT FINAL)
    // The page title and the summary's figures.
    Q_PROPERTY(int largeTitle READ largeTitle CONSTANT FINAL)
    // Symbols: a disclosure chevron or a warning sign at the head of a block.
    Q_PROPERTY(int smallSymbol READ smallSymbol CONSTANT FINAL)
    // Symbols: in a search field, on a button, at the start of a sidebar row.
    Q_PROPERTY(int mediumSymbol READ mediumSymbol CONSTANT FINAL)
    // Symbols: the size a symbol has when nothing else is said.
    Q_PROPERTY(int symbol READ symbol CONSTANT FINAL)
    // Symbols: the scope panel's drive or folder.
    Q_PROPERTY(int panelSymbol READ panelSymbol CONSTANT FINAL)
    // Symbols: the shield beside the sidebar's promise.
    Q_PROPERTY(int sidebarSymbol READ sidebarSymbol CONSTANT FINAL)
    // Symbols: the empty table's shield.
    Q_PROPERTY(int emptySymbol READ emptySymbol CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static int caption() { return 10; }
    [[nodiscard]] static int footnote() { return 11; }
    [[nodiscard]] static int callout() { return 12; }
    [[nodiscard]] static int body() { return 13; }
    [[nodiscard]] static int headline() { return 15; }
    [[nodiscard]] static int title() { return 17; }
    [[nodiscard]] static int brand() { return 18; }
    [[nodiscard]] static int emptyTitle() { return 20; }
    [[nodiscard]] static int largeTitle() { return 25; }
    [[nodiscard]] static int smallSymbol() { return 14; }
    [[nodiscard]] static int mediumSymbol() { return 15; }
    [[nodiscard]] static int symbol() { return 16; }
    [[nodiscard]] static int panelSymbol() { return 22; }
    [[nodiscard]] static int sidebarSymbol() { return 23; }
    [[nodiscard]] static int emptySymbol() { return 38; }
};
