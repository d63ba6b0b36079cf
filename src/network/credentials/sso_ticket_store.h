// The ticket XML of the last sign-in under "SOFTWARE\Tavro\Plugins\Logon", in two protected forms
// side by side: "XMLTICKETCRYPTV2" (EncryptFunc) and "XMLTICKETCRYPT" (the sibling module's
// cipher). A clear "XMLTICKET" left by older builds is read once and then stored protected in its
// place. The ticket itself is never traced, only lengths.
//
// Stateless; callable from the user-interface thread and from worker threads. Concurrent writers
// are not serialised: the last write wins.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// The stored ticket, newest form first: TRUE with the XML in strTicket, else FALSE with strTicket
// unchanged. A ticket found only in the older or the clear form is stored again in both protected
// forms (through setSSOTicket).
BOOL getSSOTicket(CStringEx& strTicket);

// Stores the ticket in both protected forms and deletes a clear "XMLTICKET". When only one form
// could be protected and written, the other, stale one is deleted; when neither could, nothing
// changes. TRUE when the stored forms now all hold this ticket.
BOOL setSSOTicket(const CStringEx& strTicket);
