/// @file
/// A DirectSound-like sound device: a primary buffer and secondary buffers
/// holding PCM data, with their play state, position, volume, pan and
/// frequency; the platform mixes the playing buffers and the backend plays
/// the mix out (or captures it, or drops it).
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

/// @name Results
///@{

/// The results of the DirectSound calls: DS_OK, or a DSERR_ failure.
constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = HRESULT(0x80004005);
constexpr HRESULT DSERR_INVALIDPARAM = HRESULT(0x80070057);
constexpr HRESULT DSERR_OUTOFMEMORY = HRESULT(0x8007000E);
constexpr HRESULT DSERR_NODRIVER = HRESULT(0x88780078);
constexpr HRESULT DSERR_BUFFERLOST = HRESULT(0x88780096);
constexpr HRESULT DSERR_ALLOCATED = HRESULT(0x8878000A);
constexpr HRESULT DSERR_CONTROLUNAVAIL = HRESULT(0x8878001E);
constexpr HRESULT DSERR_INVALIDCALL = HRESULT(0x88780032);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = HRESULT(0x88780046);
constexpr HRESULT DSERR_BADFORMAT = HRESULT(0x88780064);
///@}

/// @name Levels, capabilities and limits
///@{

/// How the program shares the sound device (DSSCL_); the capabilities of a
/// buffer (DSBCAPS_); looped play; Lock's choices; the frequency, size,
/// status, volume (hundredths of a dB) and pan limits of buffers; the PCM
/// format tag.
constexpr DWORD DSSCL_NORMAL = 1, DSSCL_PRIORITY = 2, DSSCL_EXCLUSIVE = 3, DSSCL_WRITEPRIMARY = 4;
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1, DSBCAPS_STATIC = 0x2, DSBCAPS_LOCSOFTWARE = 0x8,
                DSBCAPS_CTRLFREQUENCY = 0x20, DSBCAPS_CTRLPAN = 0x40, DSBCAPS_CTRLVOLUME = 0x80,
                DSBCAPS_GETCURRENTPOSITION2 = 0x10000, DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1, DSBLOCK_ENTIREBUFFER = 0x2;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0, DSBFREQUENCY_MIN = 100, DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4, DSBSIZE_MAX = 0x0FFFFFFF;
constexpr DWORD DSBSTATUS_PLAYING = 0x1, DSBSTATUS_BUFFERLOST = 0x2, DSBSTATUS_LOOPING = 0x4;
constexpr LONG DSBVOLUME_MIN = -10000, DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000, DSBPAN_CENTER = 0, DSBPAN_RIGHT = 10000;
constexpr WORD WAVE_FORMAT_PCM = 1;
///@}

/// 18 bytes, without padding at its end, as in a WAVE file's 'fmt ' chunk.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;        ///< WAVE_FORMAT_PCM
    WORD nChannels;         ///< 1 mono, 2 stereo
    DWORD nSamplesPerSec;   ///< sample rate in Hz
    DWORD nAvgBytesPerSec;  ///< nSamplesPerSec × nBlockAlign
    WORD nBlockAlign;       ///< bytes of one frame of all channels
    WORD wBitsPerSample;    ///< 8 or 16
    WORD cbSize;            ///< extra format bytes that follow
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

/// What CreateSoundBuffer makes.
struct DSBUFFERDESC {
    DWORD dwSize;               ///< the record's size, set by the caller (20)
    DWORD dwFlags;              ///< DSBCAPS_ flags
    DWORD dwBufferBytes;        ///< the buffer's size (0 for the primary buffer)
    DWORD dwReserved;           ///< 0
    WAVEFORMATEX* lpwfxFormat;  ///< the data's format (null for the primary buffer)
};

namespace pf {

/// A sound buffer: PCM data that plays from its position, once or looped.
/// Its calls return DS_OK or a DSERR_ status.
class IDirectSoundBuffer {
public:
    /// Plays from the current position, looped with DSBPLAY_LOOPING.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    HRESULT Stop();                   ///< stops where it is
    HRESULT SetVolume(LONG volume);   ///< hundredths of a dB, -10000 (silent) to 0
    HRESULT GetVolume(LONG* volume);  ///< the volume
    HRESULT SetPan(LONG pan);         ///< -10000 left only .. 0 centred .. 10000 right only
    HRESULT GetPan(LONG* pan);        ///< the pan
    HRESULT SetFrequency(
        DWORD frequency);  ///< the playback rate in Hz (DSBFREQUENCY_ORIGINAL: the data's)
    HRESULT GetFrequency(DWORD* frequency);         ///< the playback rate
    HRESULT SetFormat(const WAVEFORMATEX* format);  ///< the primary buffer's format
    HRESULT GetStatus(DWORD* status);               ///< DSBSTATUS_ flags: playing, looping
    HRESULT SetCurrentPosition(DWORD position);     ///< the play position in bytes
    HRESULT GetCurrentPosition(DWORD* play,
                               DWORD* write);  ///< the play and write positions in bytes
    /// bytes from offset for writing, as up to two regions (the second where
    /// the first wraps at the buffer's end). Ends with Unlock.
    HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2,
                 DWORD* bytes2, DWORD flags);
    HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2);  ///< ends a Lock
    HRESULT Restore();  ///< the memory of a lost buffer back
    DWORD AddRef();     ///< one more reference; the count
    DWORD Release();    ///< one reference less, freed at 0; the count

    struct Impl;           ///< the platform's side
    Impl* impl = nullptr;  ///< the platform's side
};

/// The sound device.
class IDirectSound {
public:
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD level);  ///< how the program shares the device
    /// A buffer as desc describes it (the primary buffer with DSBCAPS_PRIMARYBUFFER).
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);
    /// A second buffer sharing the original's data, with its own play state.
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out);
    DWORD AddRef();   ///< one more reference; the count
    DWORD Release();  ///< one reference less, freed at 0; the count

    struct Impl;           ///< the platform's side
    Impl* impl = nullptr;  ///< the platform's side
};

/// The default sound device (guid null); DSERR_NODRIVER when the platform
/// runs without sound (--audio=none) or has no device.
HRESULT DirectSoundCreate(GUID* guid, IDirectSound** out, void* outer);

}  // namespace pf

using pf::IDirectSoundBuffer;
using pf::IDirectSound;
using pf::DirectSoundCreate;
#endif  // _WIN32
