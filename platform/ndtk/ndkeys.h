// Translation of Qt key events into toolkit key codes.
#pragma once

class NDEvent;
class QKeyEvent;

void NDKeyFromQt(const QKeyEvent& ke, NDEvent& nd);
