// EncryptLoginUtil: the user's stored password and the site's session ticket ("SK") under
// "SOFTWARE\Tavro\Plugins", each kept in two protected forms side by side: an older form made by
// the sibling module's cipher and a newer one made by EncryptFunc. Both are stored as REG_BINARY
// (the protected text's UTF-16 code units without a terminator); values written by older builds as
// REG_SZ are read as well. No plain value is ever stored or traced, only value names and lengths.
//
// Stateless free functions; callable from the user-interface thread and from worker threads.
// Concurrent writers of one value are not serialised: the last write wins.
#pragma once

#include "foundation/text/string_ex.h"

namespace EncryptLoginUtil {

// Value kinds. The older forms use the sibling's cipher, the newer ones EncryptFunc.
inline constexpr unsigned int kPassword = 0;         // "Password"
inline constexpr unsigned int kPasswordV2 = 1;       // "PasswordV2"
inline constexpr unsigned int kSessionTicket = 2;    // "SKToken"
inline constexpr unsigned int kSessionTicketV2 = 3;  // "SKTokenV2"

// The value name of a kind; NULL for any other kind, on which every operation fails.
const wchar_t* ValueName(unsigned int nKind);

// The unprotected value of one kind; empty when it is missing, empty or does not unprotect.
CStringEx DecryptAndGetData(unsigned int nKind);

// Protects the text with the kind's cipher and writes it; the key must exist already (it is not
// created). False when protection or the write failed; then nothing was written.
bool EncryptAndSaveData(unsigned int nKind, CStringEx strLoginData);

// The password, newest form first: the newer form when it unprotects; else, when the site is used
// with OAuth ("SupportOAuth" non-zero), the newer value when it is not a protected blob (another
// module stored it in the clear); else the older form when it unprotects (which is then also
// stored in the newer form); else, with OAuth, the older value when it is not a protected blob and
// the sibling module is there to tell. A password found in the clear is stored again in both
// protected forms. Empty when nothing gives a password.
CStringEx GetPassword();
// The session ticket: the newer form, else the older one (then also stored in the newer form).
CStringEx GetSessionTicket();

// Store both forms. When only one could be written, the other, stale one is deleted; when neither
// could, nothing changes. True when the stored forms now all hold the new value.
bool SavePassword(CStringEx strPassword);
bool SaveSessionTicket(CStringEx strSessionTicket);

// Delete both forms and their companion values ("PasswordLen"; "SKCreateTime" and "SKTimeToLive"
// under "Software\Tavro\Morvane"). A missing value is no error; always true.
bool ClearPasswordRegistry();
bool ClearSessionTicketRegistry();

}  // namespace EncryptLoginUtil
