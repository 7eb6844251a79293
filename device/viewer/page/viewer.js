// The phone in the browser: each panel is a module of its own; this one starts them.

import { $, token, setConnection, showCover } from "./phone.js?token=__TRAVONA_TOKEN__";
import { setUpTabs } from "./tabs.js?token=__TRAVONA_TOKEN__";
import { setUpScreen, watchScreen } from "./screen.js?token=__TRAVONA_TOKEN__";
import { setUpControls, startControls } from "./panel-controls.js?token=__TRAVONA_TOKEN__";
import { setUpWindows } from "./panel-windows.js?token=__TRAVONA_TOKEN__";
import { setUpMessages } from "./panel-messages.js?token=__TRAVONA_TOKEN__";
import { setUpSpy } from "./panel-spy.js?token=__TRAVONA_TOKEN__";
import { setUpRegistry } from "./panel-registry.js?token=__TRAVONA_TOKEN__";
import { setUpSettings } from "./panel-settings.js?token=__TRAVONA_TOKEN__";
import { setUpConsole } from "./panel-console.js?token=__TRAVONA_TOKEN__";

setUpTabs();
setUpScreen();
setUpControls();
setUpWindows();
setUpMessages();
setUpSpy();
setUpRegistry();
setUpSettings();
setUpConsole();

if (!token) {
  showCover("Open the address that `travona start` printed; it carries the key to this phone.");
  setConnection("no token", "lost");
} else {
  watchScreen();
  startControls();
}
