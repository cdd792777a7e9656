/*
 * Passes the proxy fields of the settings to both the stats client and the picture store.
 */
#include "shell/services.h"

#include "gamedata/picturestore.h"
#include "shell/settings.h"
#include "stats/statsclient.h"

void ApplyProxySettings(Services &services) {
    const ProxySettings &proxy = services.settings.Proxy();
    // The range is tested before the cast, which would turn 70000 into 4464; a port outside 1 to
    // 65535 is sent as 0.
    const quint16 port = proxy.port > 0 && proxy.port <= 65535 ? quint16(proxy.port) : quint16(0);
    services.stats.SetProxy(proxy.basicAuthentication, proxy.server, port, proxy.username, proxy.password);
    services.pictures.SetProxy(proxy.basicAuthentication, proxy.server, port, proxy.username, proxy.password);
}
