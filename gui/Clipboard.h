// The clipboard's text read without waiting for its owner. Qt's QClipboard waits
// for another program's answer inside the event loop (about 16 s when it never
// comes): on X11 the text is asked for here and arrives later, or not at all once
// the owner has refused, ended or stayed silent for a second. Elsewhere QClipboard
// answers from the program itself (offscreen) or the system, and is used.
#pragma once

#include <QClipboard>
#include <QString>
#include <functional>

class QObject;

// Asks for the text of the clipboard or the selection; `done` gets it once it has
// come, unless `context` has gone meanwhile. It is never called when no text comes.
// A request made while another is on its way replaces it.
void ReadClipboardText(QClipboard::Mode mode, QObject* context,
                       std::function<void(const QString&)> done);

// Whether something in the clipboard or the selection may be pasted, known without
// asking its owner: on X11, whether it has one.
bool ClipboardMayHoldText(QClipboard::Mode mode);
