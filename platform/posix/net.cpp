/*
 * POSIX side of the sockets seam over BSD sockets and poll. Each failing call stores errno in a
 * thread-local value through Fail and returns -1, and LastError reads that value back. Startup and
 * Cleanup only keep a count under a mutex, so that callers can balance them as on Windows. The
 * wake socket is a local socket pair, raised by ending its write side, and WaitFor polls a socket
 * together with its read end against a deadline from the steady clock.
 */
#include "platform/net.h"

#include "platform/clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace net {

namespace {
// An IPv4 socket address: addr in network byte order, port in host byte order.
sockaddr_in Address(std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = addr;
  return sa;
}
std::mutex g_startMutex;
// Counts Startup calls not yet matched by Cleanup; it is guarded by g_startMutex.
int g_starts = 0;
constexpr int kNotInitialised = 10093;  // the Windows Sockets number, for a balanced log
thread_local int t_lastError = 0;

// Stores errno at once, before any later call can overwrite it; returning -1 lets callers write
// return Fail(), and for OpenStream that -1 equals kInvalidSocket.
int Fail() {
  t_lastError = errno;
  return -1;
}
}  // namespace

int Startup() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  ++g_starts;
  return 0;
}

int Cleanup() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  // A Cleanup with no Startup to match fails, leaving the count at zero.
  if (g_starts == 0) {
    t_lastError = kNotInitialised;
    return -1;
  }
  --g_starts;
  return 0;
}

int LastError() {
  return t_lastError;
}

Socket OpenStream() {
  // SOCK_CLOEXEC keeps the socket from being inherited by programs started with exec.
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return Fail();
  return s;
}

int Bind(Socket s, std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa = Address(addr, port);
  if (::bind(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    return Fail();
  }
  return 0;
}

int Listen(Socket s) {
  return ::listen(static_cast<int>(s), SOMAXCONN) == 0 ? 0 : Fail();
}

int SetBlocking(Socket s) {
  // Reads the flags and clears only O_NONBLOCK, keeping any other file status flags.
  int flags = ::fcntl(static_cast<int>(s), F_GETFL);
  if (flags < 0) return Fail();
  return ::fcntl(static_cast<int>(s), F_SETFL, flags & ~O_NONBLOCK) == 0 ? 0 : Fail();
}

namespace {
int SetTimeout(Socket s, int option, int ms) {
  timeval tv{};
  // Zero or a negative value leaves tv at zero, which SO_RCVTIMEO takes as no limit.
  if (ms > 0) {
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
  }
  // A negative value is no limit on Windows (it is a huge unsigned number there).
  int r = ::setsockopt(static_cast<int>(s), SOL_SOCKET, option, &tv, sizeof tv);
  return r == 0 ? 0 : Fail();
}
}  // namespace

int SetReceiveTimeout(Socket s, int ms) {
  return SetTimeout(s, SO_RCVTIMEO, ms);
}

int SetNonBlocking(Socket s) {
  int on = 1;
  return ::ioctl(static_cast<int>(s), FIONBIO, &on) == 0 ? 0 : Fail();
}

bool WouldBlock(int error) {
  // Both numbers are checked because POSIX lets EAGAIN and EWOULDBLOCK differ.
  return error == EAGAIN || error == EWOULDBLOCK;
}

int SetLingerAbort(Socket s) {
  linger l{};
  l.l_onoff = 1;
  // Lingering on with a zero time makes close reset the connection and drop unsent data, instead
  // of a graceful close.
  l.l_linger = 0;
  return ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 ? 0 : Fail();
}

int SetReuseAddress(Socket s) {
  int on = 1;
  return ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0
                                                                                          : Fail();
}

int Close(Socket s) {
  // A negative handle never reaches close; it fails with EBADF recorded, so closing kInvalidSocket
  // reports a known error.
  if (s < 0) {
    errno = EBADF;
    return Fail();
  }
  return ::close(static_cast<int>(s)) == 0 ? 0 : Fail();
}

int CloseListening(Socket s) {
  // close() alone leaves a thread blocked in accept() waiting; shutdown() wakes it.
  if (s >= 0) ::shutdown(static_cast<int>(s), SHUT_RDWR);
  return Close(s);
}

Socket Accept(Socket s, std::string& peer) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  int c;
  // The receive time-out on the listening socket is meant for the accepted sockets (they
  // inherit it); on Linux it also ends a waiting accept, which then simply waits again.
  do {
    // accept4 overwrites len, so it is reset before each retry.
    len = sizeof sa;
    c = ::accept4(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  } while (c < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
  if (c < 0) return Fail();
  // The buffer starts zeroed, so peer is empty rather than garbage if inet_ntop fails.
  char buf[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &sa.sin_addr, buf, sizeof buf);
  peer = buf;
  return c;
}

AcceptError ClassifyAcceptError(int error) {
  if (error == ECONNABORTED || error == ECONNRESET || error == EPROTO) {
    return AcceptError::kClientGone;
  }
  if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
    return AcceptError::kShortage;
  }
  return AcceptError::kOther;
}

int Receive(Socket s, char* buf, int len) {
  for (;;) {
    ssize_t n = ::recv(static_cast<int>(s), buf, static_cast<std::size_t>(len), 0);
    if (n >= 0) return static_cast<int>(n);
    // A receive interrupted by a signal is retried; 0 is returned as it stands and means the peer
    // has closed.
    if (errno != EINTR) return Fail();
  }
}

int Send(Socket s, const char* buf, int len) {
  // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE, whose
  // default action ends the process.
  ssize_t n = ::send(static_cast<int>(s), buf, static_cast<std::size_t>(len), MSG_NOSIGNAL);
  return n >= 0 ? static_cast<int>(n) : Fail();
}

bool PeerClosed(Socket s) {
  char c;
  const ssize_t n = ::recv(static_cast<int>(s), &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) return true;
  // No data yet, or an interruption, means the connection is still open; any other error, such as
  // a reset, counts as closed.
  return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

int Connect(Socket s, std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa = Address(addr, port);
  return ::connect(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 ? 0
                                                                                          : Fail();
}

std::uint16_t LocalPort(Socket s) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  // A failure here does not go through Fail, so LastError keeps its earlier value.
  if (::getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
  return ntohs(sa.sin_port);
}

WakeSocket::WakeSocket() {
  int pair[2];
  // On failure both ends stay invalid and error_ holds errno, so Valid is false.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    error_ = errno;
    return;
  }
  read_ = pair[0];
  write_ = pair[1];
}

WakeSocket::~WakeSocket() {
  // Closes directly rather than through Close, so the thread's LastError is untouched.
  if (read_ != kInvalidSocket) ::close(static_cast<int>(read_));
  if (write_ != kInvalidSocket) ::close(static_cast<int>(write_));
}

void WakeSocket::Raise() {
  // exchange lets only the first Raise act; a second one, or a raise on a pair that was refused,
  // only keeps the flag set.
  if (raised_.exchange(true) || write_ == kInvalidSocket) return;
  // The end of the stream makes the other end readable for good.
  ::shutdown(static_cast<int>(write_), SHUT_WR);
}

Readiness WaitFor(Socket s, bool forWrite, int timeoutMs, const WakeSocket& wake) {
  pollfd fds[2] = {{static_cast<int>(s), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0},
                   {static_cast<int>(wake.ReadEnd()), POLLIN, 0}};
  // Without a wake pair only the socket is polled, and the -1 entry in fds[1] is never handed to
  // poll.
  const nfds_t count = wake.Valid() ? 2 : 1;
  // The deadline is fixed once so that retries do not extend the wait: with 500 ms asked at a
  // clock of 1000, the deadline is 1500, and a retry at 1300 waits 200.
  const std::int64_t deadline = timeoutMs > 0 ? clk::SteadyMs() + timeoutMs : 0;
  for (;;) {
    int wait = -1;
    if (timeoutMs > 0) {
      const std::int64_t left = deadline - clk::SteadyMs();
      if (left <= 0) return Readiness::kTimedOut;
      wait = static_cast<int>(left);
    }
    int n = ::poll(fds, count, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail();
      return Readiness::kFailed;
    }
    // The wake end is checked before n, so a raised stop wins over a socket that is also ready;
    // after the shutdown in Raise the read end reports end of stream.
    if (count == 2 && fds[1].revents != 0) return Readiness::kWoken;
    // An error or the peer's end also makes the socket "ready": the next call reports it.
    if (n > 0) return Readiness::kReady;
    // poll returned 0; with no limit the loop simply polls again.
    if (timeoutMs > 0 && clk::SteadyMs() >= deadline) return Readiness::kTimedOut;
  }
}

std::uint32_t InetAddr(const std::string& dotted) {
  in_addr a{};
  // inet_aton accepts the same forms as the Windows inet_addr (a.b.c.d, a.b.c, a.b, a).
  if (::inet_aton(dotted.c_str(), &a) == 0) return 0xFFFFFFFFu;
  return a.s_addr;
}

bool HostAddresses(std::vector<std::string>& out) {
  char name[256] = {};
  // Passing 255 of the 256 bytes keeps a final zero, so the name stays terminated even when
  // truncated.
  if (::gethostname(name, 255) != 0) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  // out is never cleared: addresses are appended, and duplicates are also checked against what it
  // held before.
  if (::getaddrinfo(name, nullptr, &hints, &res) != 0) return false;
  for (addrinfo* p = res; p != nullptr; p = p->ai_next) {
    char buf[INET_ADDRSTRLEN] = {};
    auto* sa = reinterpret_cast<sockaddr_in*>(p->ai_addr);
    ::inet_ntop(AF_INET, &sa->sin_addr, buf, sizeof buf);
    std::string text = buf;
    bool seen = false;
    for (const auto& o : out) seen = seen || o == text;
    if (!seen) out.push_back(text);
  }
  ::freeaddrinfo(res);
  return true;
}

}  // namespace net
