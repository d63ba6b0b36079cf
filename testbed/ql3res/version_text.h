// String 1434 of the testbed's kxQL3Res.dll; the tests expect it in the user agents.
#pragma once
#define KX_QL3RES_VERSION_TEXT L"52.7.3.1204"
