// Copies to and from a view of shared memory that another process may have mapped, shrunk or
// damaged: a structured exception during the copy (an access violation, an in-page error) makes
// the copy fail instead of ending the process. No C++ object lives in these functions, so that
// nothing is left half-destroyed when a fault unwinds them. They throw nothing, yet are not
// declared noexcept: a fault passing through a noexcept frame ends the process in std::terminate
// before the guard sees it.
#pragma once

#include <cstddef>

namespace kx::siteapi {

// False when the copy faulted; the target may then hold part of the bytes.
bool ReadView(const void* pView, size_t offset, void* pOut, size_t count);
bool WriteView(void* pView, size_t offset, const void* pIn, size_t count);
// Fills the first count bytes with zero.
bool FillView(void* pView, size_t count);

}  // namespace kx::siteapi
