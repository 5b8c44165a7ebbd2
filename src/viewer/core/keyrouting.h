#pragma once

// What the main window does with a key it sees before the focused control.
// Every key, handled or not, still goes on to the focused control.
enum class KeyAction {
    FocusResultList, // Enter, Up, Down
    Nothing,         // Page Up, Left, Right, Page Down: explicitly no focus move
    FocusQueryBox,   // Escape
    Print,           // F7
    ToggleVariants,  // F8: the variant search switch
    ToggleExtended,  // F6: the extended query switch
    Concordance,     // F9: the concordance of the listed search
    Distribution,    // F10: the distribution of the listed search over the folders
    NextHit,         // F3: the page's next hit
    PreviousHit,     // Shift+F3: the page's previous hit
    Help,            // F1: the help page, and back
    ToggleLayout,    // F11: the fixed layout <-> the reader's layout
    PrintPage,       // Ctrl+P: the page as shown
    ZoomIn,          // Ctrl+= (Ctrl++): page and list larger
    ZoomOut,         // Ctrl+-: smaller
    ZoomReset,       // Ctrl+0: as designed
    NotHandled,      // every other key
};

// Takes a Qt::Key value, bare or combined with modifiers; the modifiers play
// no part (Shift+F7 prints, Ctrl+Enter acts as Enter), but for F3, where
// Shift steps back, and for the Ctrl keys (Ctrl+P, the zoom), which need
// Ctrl. Both Qt::Key_Return and Qt::Key_Enter (keypad) count as Enter.
KeyAction routeKey(int key);
