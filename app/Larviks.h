// The program's start-up between the application object and its message loop:
// the title, the two forms in their order, and the commands between them.
#pragma once

class TApplication;

void CreateLarviks(TApplication& application);
