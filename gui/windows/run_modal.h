// The run of a modal card window: initialised, placed by the frame, run until ModalReturn, then
// terminated; gives the modal result.
#pragma once

class NDWin;

void* RunModal(NDWin* win);
