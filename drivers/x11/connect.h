// Connecting to an X server. xcb writes a server's refusal straight to the standard error;
// here it is taken instead, for the driver to say in its own message.
#pragma once

#include <xcb/xcb.h>

#include <string>

// The connection to display, or nullptr. Then refusal holds the server's reason when the
// server answered and refused (no authorisation, say), and is empty when nobody answered.
xcb_connection_t* ConnectX(const char* display, int* screen, std::string& refusal);

// "X-сервер :0 отказал в соединении (reason)": the driver's failure text.
std::string RefusalText(const char* display, const std::string& refusal);
