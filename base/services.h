#pragma once

class BusyGate;
class HistoryRecorder;
class LocalizationCatalogue;
class PictureStore;
class SecretStore;
class Settings;
class SoundCues;
class StatsDocument;
class TBF2;
struct GameInstall;
struct PublishingServices;
struct ValueFormats;

/// The shared services of the run, handed to the main window and to what it creates. They live as long as the
/// window; the start-up sequence loads them in its order (settings, catalogue...).
struct Services {
    Settings &settings;
    SecretStore &secrets;
    const GameInstall &game;
    LocalizationCatalogue &catalogue;
    SoundCues &sounds;
    PictureStore &pictures;
    /// The main stats client.
    TBF2 &stats;
    /// xmlStats: the document the window shows.
    StatsDocument &current;
    ValueFormats &formats;
    /// The FTP uploader and the folder publications are written to.
    PublishingServices &publishing;
    /// Held by whatever runs a fetch, a squad generation or an update check.
    BusyGate &busy;
    /// Keeps every fetch in the history database.
    HistoryRecorder &history;
};
