#include <windows.h>
// The data-protection declarations need the base types first.
#include <wincrypt.h>

#include <memory>

#include "foundation/crypto/base64_buffers.h"
#include "foundation/crypto/blob_layout.h"
#include "foundation/crypto/encode_api.h"
#include "foundation/crypto/secure_wipe.h"
#include "foundation/crypto/service_blob.h"
#include "foundation/trace/trace.h"

std::string CEncodeApi::ProtectToText(std::string& strData) {
  if (strData.size() > MAXDWORD) return std::string();
  DATA_BLOB input{static_cast<DWORD>(strData.size()), reinterpret_cast<BYTE*>(strData.data())};
  kx::crypto::CServiceBlob result;
  if (!::CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, 0, result.Put()) ||
      result.Size() == 0) {
    return std::string();
  }
  KX_TRACE_DETAIL("The encryption phase worked.\n");
  // Peers read the hexadecimal text with its terminating zero.
  const std::string hex = BytesToHex(result.Data(), static_cast<int>(result.Size()));
  std::string text = kx::crypto::EncodeBase64(reinterpret_cast<const BYTE*>(hex.c_str()), hex.size() + 1);
  kx::crypto::Wipe(strData);
  strData.clear();
  return text;
}

std::string CEncodeApi::UnprotectFromText(std::string& strText) {
  const std::string input = std::move(strText);
  strText.clear();
  if (input.empty()) return std::string();

  const std::vector<BYTE> decoded = kx::crypto::DecodeBase64(input.data(), static_cast<UINT>(input.size()));
  std::string hex(reinterpret_cast<const char*>(decoded.data()));  // up to its terminating zero
  BYTE* rawBytes = nullptr;
  const int count = HexToBytes(hex, &rawBytes);
  const std::unique_ptr<BYTE[]> bytes(rawBytes);
  if (count < 1 || !kx::crypto::HasServiceBlobLayout(bytes.get(), static_cast<size_t>(count)))
    return std::string();

  DATA_BLOB protectedBlob{static_cast<DWORD>(count), bytes.get()};
  kx::crypto::CServiceBlob result;
  if (!::CryptUnprotectData(&protectedBlob, nullptr, nullptr, nullptr, nullptr, 0, result.Put())) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(result.Data()), result.Size());
}
