// CHttpGetMgr: the request-manager base of both site clients. It holds the site's connection
// settings, the lock around reply parsing, and the running and finished request objects.
//
// All operations run on the user-interface thread, except the parse lock, which the clients' reply
// parsers take on the requests' worker threads.
//
// Locking: a worker parses while the request object holds its own record lock (IHttpGet), and
// setting IHttpGet::m_pParam to NULL waits for that parse. So the user-interface thread never holds
// the parse lock while it detaches a record: detaching (RemoveHttpGet, DetachAllRunning) is what
// keeps a record safe from a parse, and the parse lock only keeps two parses of one client apart.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "network/http/http_get.h"
#include "platform/unique_resource.h"
#include "siteapi/request/request_param.h"

class CHttpGetMgr {
 public:
  CHttpGetMgr();
  CHttpGetMgr(const CHttpGetMgr&) = delete;
  CHttpGetMgr& operator=(const CHttpGetMgr&) = delete;
  // Releases the finished request objects. Running ones must have been cancelled by the client.
  virtual ~CHttpGetMgr();

  // Registers a running request object with the record it parses into (which may be NULL); the
  // client has set the object's fields. Returns its slot; slots stay stable while requests come
  // and go, and freed slots are reused lowest first.
  int AddHttpGet(IHttpGet* pGet, CRequestParam* pRecord);
  // The first running request object of that window and type; a window that no longer exists
  // counts as NULL.
  IHttpGet* FindHttpGet(HWND hParent, int nType) const;
  // The record of a running request object; NULL when it has none or is not running.
  CRequestParam* RecordOf(const IHttpGet* pGet) const;
  // Detaches the record (the object parses no more, and a running parse has ended) and moves the
  // object to the finished list. Returns the record, which the caller now disposes of; NULL when
  // the object is not running.
  CRequestParam* RemoveHttpGet(IHttpGet* pGet);
  // RemoveHttpGet for every running request, in slot order; their records, NULLs left out.
  std::vector<CRequestParam*> DetachAllRunning();
  // Releases every finished request object.
  void ReleaseFinished();
  // The number of running request objects.
  size_t RunningCount() const;
  // Calls fn(pGet, pRecord) for each running request, in slot order.
  template <class F>
  void ForEachRunning(F&& fn) const {
    for (const CRunning& running : m_arrHttpGet) {
      if (running.m_pGet) fn(running.m_pGet, running.m_pRecord);
    }
  }

  HWND m_hParent = nullptr;  // the client's default window
  std::wstring m_strServer;  // the site's server name, in every URL the clients build
  std::wstring m_strSiteName;
  std::wstring m_strUserId;
  std::wstring m_strPassword;
  std::wstring m_strHost;  // host of the XML service path
  BOOL m_bUseProxyAuth = FALSE;
  std::wstring m_strProxyUser;
  std::wstring m_strProxyPassword;
  BOOL m_bAltForm = FALSE;
  BOOL m_bUtf8Reply = TRUE;  // handed to every request object
  BOOL m_bEncodePassword = FALSE;
  std::wstring m_strSessionTicket;

 protected:
  // Held by a reply parser on its worker thread for the whole parse.
  class CParseLock {
   public:
    explicit CParseLock(const CHttpGetMgr& mgr);
    ~CParseLock();
    CParseLock(const CParseLock&) = delete;
    CParseLock& operator=(const CParseLock&) = delete;

   private:
    HANDLE m_hLock;
  };

  // Used as a lock: an auto-reset event, signalled while nobody holds it.
  kx::platform::CHandle m_hLock;

 private:
  struct CRunning {
    IHttpGet* m_pGet = nullptr;
    CRequestParam* m_pRecord = nullptr;
  };

  std::vector<CRunning> m_arrHttpGet;       // running; an empty slot has no object
  std::vector<IHttpGet*> m_arrDoneHttpGet;  // finished, waiting to be released
};
