// Mouse track of a press, fed by the windows' event filters and read by NDWgt::MouseTrackDown.
#pragma once

class QObject;

// A press on obj starts a new track.
void NDMouseTrackBegin(const QObject* obj);
// A move (down) or the release (!down) on obj, in obj's coordinates; ignored for other objects.
void NDMouseTrackStep(const QObject* obj, int x, int y, bool down);
