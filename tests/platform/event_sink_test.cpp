// The dispatch event sink against a small connection-point source.
#include "platform/event_sink.h"

#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <olectl.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/com_init.h"
#include "platform/event_source.h"
#include "platform/recording_control.h"
#include "platform/variant.h"
#include "support/debug_output.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;
using platform::CComVariant;
using platform::CEventArgs;
using platform::CEventSink;

// Each test gets a fresh sink and a source for the same event interface, not yet connected; the
// tests call Advise themselves, after setting the handlers they need.
class EventSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    m_sink = CEventSink::Create(DIID_DWebBrowserEvents2);
    ASSERT_TRUE(m_sink);
    m_source = AdoptNew(new CTestEventSource(DIID_DWebBrowserEvents2));
  }
  void TearDown() override {
    // A test may have given up its pointer to the sink already, hence the check.
    if (m_sink) m_sink->Close();
  }

  // Release returns the count that is left, so the pair reads the count without changing it.
  ULONG SinkRefs() {
    m_sink->AddRef();
    return m_sink->Release();
  }

  // Declared first and so destroyed last: the sink and the source are released while COM is still
  // initialised.
  platform::CComInit m_com{COINIT_APARTMENTTHREADED};
  ComPtr<CEventSink> m_sink;
  ComPtr<CTestEventSource> m_source;
};

// The result only points at `value` and owns nothing, so `value` must outlive the call it is
// passed to.
VARIANT ByRef(VARIANT* value) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BYREF | VT_VARIANT;
  v.pvarVal = value;
  return v;
}

// The event's way to take an answer: the handler writes through the pointer and the caller reads
// its own variable afterwards.
VARIANT BoolOut(VARIANT_BOOL* value) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BYREF | VT_BOOL;
  v.pboolVal = value;
  return v;
}

TEST_F(EventSinkTest, HandlerReadsArgumentsInDeclarationOrderAndWritesOutParameters) {
  // The shape of BeforeNavigate2: object, URL, flags, frame, post data, headers, cancel.
  CComVariant url(L"https://localhost:8443/acme"), flags(4L), frame(L""), postData, headers(L"X: 1");
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT object;
  ::VariantInit(&object);
  object.vt = VT_DISPATCH;
  // A borrowed pointer: no reference is added and the variant is never cleared, so the sink's
  // count stays right.
  object.pdispVal = m_sink.Get();

  // Filled in the handler and checked after Fire. The three flags start opposite to the expected
  // values, so a handler that never ran fails the test.
  struct Seen {
    size_t count = 0;
    IDispatch* object = nullptr;
    std::optional<std::wstring> url, urlAsNumberText, headers;
    std::optional<long> flags, urlAsNumber;
    bool missing = false, cancelWritten = false, urlWritable = true;
  } seen;
  m_sink->SetHandler(DISPID_BEFORENAVIGATE2, [&](const CEventArgs& args) {
    seen.count = args.Count();
    seen.object = args.Dispatch(0);
    seen.url = args.Text(1);
    // Asks for the wrong type on purpose, as the Text(2) read below does with the flags; both must
    // come back empty instead of converted.
    seen.urlAsNumber = args.Long(1);
    seen.flags = args.Long(2);
    seen.urlAsNumberText = args.Text(2);
    seen.headers = args.Text(5);
    // Seven arguments have the indexes 0 to 6, so 7 is the first one past the end.
    seen.missing = args.Value(7) == nullptr;
    // The URL is a reference to a variant, not to a bool, so the write must be refused and the
    // text left alone.
    seen.urlWritable = args.SetBool(1, true);
    seen.cancelWritten = args.SetBool(6, true);
  });
  ASSERT_EQ(m_sink->Advise(m_source->Unknown()), S_OK);
  // Fire reverses this list, so `cancel` travels first in the DISPPARAMS although the handler
  // reaches it as index 6.
  EXPECT_EQ(m_source->Fire(DISPID_BEFORENAVIGATE2, {object, ByRef(&url), ByRef(&flags), ByRef(&frame),
                                                    ByRef(&postData), ByRef(&headers), BoolOut(&cancel)}),
            S_OK);

  EXPECT_EQ(seen.count, 7u);
  EXPECT_EQ(seen.object, m_sink.Get());
  EXPECT_EQ(seen.url, L"https://localhost:8443/acme");
  EXPECT_EQ(seen.urlAsNumber, std::nullopt) << "a text is not read as a number";
  EXPECT_EQ(seen.flags, 4L);
  EXPECT_EQ(seen.urlAsNumberText, std::nullopt);
  EXPECT_EQ(seen.headers, L"X: 1");
  EXPECT_TRUE(seen.missing);
  EXPECT_FALSE(seen.urlWritable);
  EXPECT_TRUE(seen.cancelWritten);
  EXPECT_EQ(cancel, VARIANT_TRUE);
}

TEST_F(EventSinkTest, StatusCodeByReferenceReadsAsNumber) {
  // The shape of NavigateError: object, URL, frame, status code, cancel.
  CComVariant url(L"https://localhost:8443/denied"), frame(L""), status(401L);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT nothing;
  ::VariantInit(&nothing);
  std::optional<long> code;
  // Index 3 is the status: object 0, URL 1, frame 2. The number sits behind a variant reference,
  // which Long has to follow.
  m_sink->SetHandler(DISPID_NAVIGATEERROR, [&](const CEventArgs& args) { code = args.Long(3); });
  ASSERT_EQ(m_sink->Advise(m_source->Unknown()), S_OK);
  m_source->Fire(DISPID_NAVIGATEERROR,
                 {nothing, ByRef(&url), ByRef(&frame), ByRef(&status), BoolOut(&cancel)});
  EXPECT_EQ(code, 401L);
}

TEST_F(EventSinkTest, OnlyTheHandlerOfTheEventsDispidRuns) {
  int completes = 0, befores = 0;
  m_sink->SetHandler(DISPID_DOCUMENTCOMPLETE, [&](const CEventArgs&) { ++completes; });
  m_sink->SetHandler(DISPID_BEFORENAVIGATE2, [&](const CEventArgs&) { ++befores; });
  ASSERT_EQ(m_sink->Advise(m_source->Unknown()), S_OK);

  EXPECT_EQ(m_source->Fire(DISPID_DOCUMENTCOMPLETE, {}), S_OK);
  EXPECT_EQ(m_source->Fire(DISPID_NAVIGATEERROR, {}), S_OK) << "an event without a handler is accepted";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(befores, 0);

  m_sink->SetHandler(DISPID_DOCUMENTCOMPLETE, {});
  m_source->Fire(DISPID_DOCUMENTCOMPLETE, {});
  EXPECT_EQ(completes, 1) << "an empty handler removes the old one";
}

TEST_F(EventSinkTest, HandlerThatThrowsDoesNotReachTheSource) {
  int calls = 0;
  m_sink->SetHandler(DISPID_DOCUMENTCOMPLETE, [&](const CEventArgs&) {
    ++calls;
    throw std::runtime_error("handler failed");
  });
  ASSERT_EQ(m_sink->Advise(m_source->Unknown()), S_OK);
  // Capturing starts just before the events, so the count below covers what these two calls write.
  CDebugOutputCapture output;
  EXPECT_EQ(m_source->Fire(DISPID_DOCUMENTCOMPLETE, {}), S_OK);
  // The second event shows that the first exception cost neither the connection nor the handler.
  EXPECT_EQ(m_source->Fire(DISPID_DOCUMENTCOMPLETE, {}), S_OK);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(output.Count("an exception left an event handler"), 2u);
}

TEST_F(EventSinkTest, SinkHeldOnlyByItsSourceMayCloseItselfInAHandler) {
  // The handler's copy of this pointer is a probe: `alive` expires when the handler is destroyed.
  auto capture = std::make_shared<int>(0);
  std::weak_ptr<int> alive = capture;
  // A raw pointer, because a counted one captured by the sink's own handler would keep the sink
  // alive in a cycle.
  CEventSink* sink = m_sink.Get();
  sink->SetHandler(DISPID_DOCUMENTCOMPLETE, [sink, capture](const CEventArgs&) {
    ++*capture;
    sink->Close();  // ends the connection: the source lets go of the sink's last reference
  });
  // From here on the handler holds the only strong reference to the counter.
  capture.reset();
  ASSERT_EQ(sink->Advise(m_source->Unknown()), S_OK);
  // Now the source's connection is the only thing that holds the sink.
  m_sink.Reset();

  // The sink loses its last reference in the middle of its own Invoke and must still return from
  // it properly.
  EXPECT_EQ(m_source->Fire(DISPID_DOCUMENTCOMPLETE, {}), S_OK);
  EXPECT_EQ(m_source->SinkCount(), 0u);
  EXPECT_TRUE(alive.expired()) << "the sink and its handlers are freed once the call is over";
  EXPECT_EQ(m_source->Fire(DISPID_DOCUMENTCOMPLETE, {}), S_FALSE);
}

TEST_F(EventSinkTest, AdviseHoldsOneConnectionAndReferencesAreExact) {
  // The later counts are compared with this one, so the test does not depend on how many
  // references an idle sink has.
  const ULONG alone = SinkRefs();
  ASSERT_EQ(m_sink->Advise(m_source->Unknown()), S_OK);
  EXPECT_TRUE(m_sink->IsAdvised());
  EXPECT_EQ(SinkRefs(), alone + 1) << "the source holds the sink";

  ComPtr<CTestEventSource> second = AdoptNew(new CTestEventSource(DIID_DWebBrowserEvents2));
  // There is no Unadvise before this: Advise itself has to drop the first connection.
  ASSERT_EQ(m_sink->Advise(second->Unknown()), S_OK);
  EXPECT_EQ(m_source->SinkCount(), 0u) << "advising another source ends the first connection";
  EXPECT_EQ(second->SinkCount(), 1u);
  // Still one more than alone: the first source's reference is gone and the second one's has come.
  EXPECT_EQ(SinkRefs(), alone + 1);

  EXPECT_EQ(m_sink->Unadvise(), S_OK);
  EXPECT_EQ(m_sink->Unadvise(), S_FALSE);
  EXPECT_FALSE(m_sink->IsAdvised());
  EXPECT_EQ(SinkRefs(), alone);
  // The one reference left is the test's own `second`.
  EXPECT_EQ(second->RefCount(), 1u) << "the sink keeps nothing of the source after Unadvise";
}

// Three ways to fail: no object at all, an object without connection points, and a container that
// has no point for the sink's interface.
TEST_F(EventSinkTest, AdviseFailsForObjectsWithoutTheEventInterface) {
  EXPECT_EQ(m_sink->Advise(nullptr), E_POINTER);
  ComPtr<CRecordingControl> noEvents = AdoptNew(new CRecordingControl());
  // The control has several COM interfaces as bases, so the cast picks the one to convert to
  // IUnknown.
  EXPECT_EQ(m_sink->Advise(static_cast<IOleObject*>(noEvents.Get())), E_NOINTERFACE);
  ComPtr<CTestEventSource> otherEvents = AdoptNew(new CTestEventSource(IID_IPropertyNotifySink));
  EXPECT_EQ(m_sink->Advise(otherEvents->Unknown()), CONNECT_E_NOCONNECTION);
  EXPECT_FALSE(m_sink->IsAdvised());
}

TEST_F(EventSinkTest, AnswersAsADispatchOfItsEventInterfaceOnly) {
  ComPtr<IDispatch> dispatch;
  EXPECT_EQ(m_sink->QueryInterface(DIID_DWebBrowserEvents2, &dispatch), S_OK);
  EXPECT_EQ(m_sink->QueryInterface(IID_IDispatch, &dispatch), S_OK);
  ComPtr<IUnknown> other;
  EXPECT_EQ(m_sink->QueryInterface(IID_IConnectionPoint, &other), E_NOINTERFACE);
  // Starts at a value other than 0, so the 0 below proves that the call wrote it.
  UINT count = 7;
  EXPECT_EQ(m_sink->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  DISPPARAMS none{};
  // Invoke's interface argument is reserved and must be IID_NULL, which is what the source's Fire
  // passes.
  EXPECT_EQ(m_sink->Invoke(DISPID_DOCUMENTCOMPLETE, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr,
                           nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

}  // namespace
}  // namespace kx::test
