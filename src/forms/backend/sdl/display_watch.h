#pragma once
// Notices when the X server behind SDL's windows goes away. Xlib would end the process
// from inside whichever call met the closed connection, and any later call that waits
// on the server (destroying a window, closing the display) would spin forever. Here the
// loss is only recorded; the backend then stops talking to the display.
namespace kalmira::display_watch {

// Watches SDL's X connection, once SDL's video has started; nothing for other drivers.
// Calls nest: the last Stop ends the watch.
void Start();
// Puts Xlib's handlers back as they were, before the video system closes; touches no
// connection.
void Stop();
// The connection to the display is gone: nothing may be shown or destroyed on it.
bool Lost();

}  // namespace kalmira::display_watch
