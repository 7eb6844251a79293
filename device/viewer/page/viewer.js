// The phone in the browser. Everything the page does to the phone is one console command sent to
// /api/command; the screen comes from /api/screen as a long poll that answers only when the screen
// changed, so an idle phone costs the page and the phone nothing.
"use strict";

(() => {
  const token = new URLSearchParams(location.search).get("token") || "";
  const $ = (id) => document.getElementById(id);

  const ZOOM_STEPS_FINE = 2;     // below 2x, fit snaps to halves
  const FIT_MIN = 0.25;
  const FIT_MAX = 4;
  const RETRY_FIRST_MS = 500;
  const RETRY_LONGEST_MS = 5000;
  const FOLLOW_DELAY_MS = 250;
  const PROFILE_POLL_MS = 200;   // Profilix itself looks at its worker this often
  const PROFILE_WAIT_MS = 10000;

  // Keyboard keys that stand for the phone's hardware buttons while the screen has the focus.
  const KEYBOARD_KEYS = {
    F1: 0x70, F2: 0x71, F3: 0x72, F4: 0x73, F6: 0x75, F7: 0x76, F10: 0x79, Escape: 0x1b,
  };

  const LOCKVEIL_KEY = "Software\\Halvora\\Travona\\Lockveil";
  const LUMIDESK_KEY = "Software\\Halvora\\Travona\\Lumidesk";

  // ---- Talking to the phone ----

  class RefusedError extends Error {}

  async function api(path, options = {}) {
    const headers = Object.assign({ "X-Travona-Token": token }, options.headers || {});
    const response = await fetch(path, Object.assign({}, options, { headers, cache: "no-store" }));
    if (response.status === 403) {
      showCover("This page's token is not the running phone's. Open the address that `travona start` printed.");
      setConnection("refused", "lost");
      throw new RefusedError(await response.text());
    }
    return response;
  }

  // Commands go one after another in the order they were given, as a person would type them, so a
  // stylus release never overtakes the move before it. `args` may be a function that gives the
  // words when the command's turn comes (a move then carries the latest position).
  let queue = Promise.resolve();

  function run(args, { quiet = false } = {}) {
    const job = queue.then(async () => {
      const words = (typeof args === "function" ? args() : args).map(String);
      const response = await api("/api/command", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ args: words }),
      });
      const answer = await response.json();
      if (!quiet || !answer.ok) showAnswer(words, answer);
      return answer;
    });
    queue = job.catch(() => {});
    return job.catch((error) => {
      if (!(error instanceof RefusedError)) showAnswer(["(phone)"], { ok: false, text: "The phone did not answer." });
      return { ok: false, text: String(error.message || error) };
    });
  }

  function showAnswer(words, answer) {
    const footer = $("answer");
    const text = (answer.text || "").trim();
    footer.textContent = words.join(" ") + (answer.ok ? (text ? " \u2192 " + text.split("\n")[0] : " \u2713") : " \u2717 " + text);
    footer.classList.toggle("failed", !answer.ok);
    footer.title = text;
  }

  function setConnection(text, state) {
    const badge = $("connection");
    badge.textContent = text;
    badge.className = "connection " + (state || "");
  }

  function showCover(text) {
    const cover = $("screen-cover");
    cover.textContent = text;
    cover.hidden = false;
  }

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // Splits a console line as scripts do: blanks separate, double quotes group, a doubled quote
  // inside quotes stands for one.
  function splitLine(line) {
    const words = [];
    let i = 0;
    while (i < line.length) {
      while (i < line.length && /\s/.test(line[i])) i++;
      if (i >= line.length) break;
      let word = "";
      if (line[i] === '"') {
        i++;
        let closed = false;
        while (i < line.length) {
          if (line[i] === '"') {
            if (line[i + 1] === '"') { word += '"'; i += 2; continue; }
            i++;
            closed = true;
            break;
          }
          word += line[i++];
        }
        if (!closed) return null;
      } else {
        while (i < line.length && !/\s/.test(line[i])) word += line[i++];
      }
      words.push(word);
    }
    return words;
  }

  // ---- The screen ----

  const screen = $("screen");
  const size = { width: 0, height: 0 };
  let shownUrl = null;
  const screenListeners = [];

  async function watchScreen() {
    let version = null;
    let retry = RETRY_FIRST_MS;
    for (;;) {
      try {
        const response = await api(version === null ? "/api/screen" : "/api/screen?after=" + version);
        if (response.status === 200) {
          const blob = await response.blob();
          version = response.headers.get("X-Screen-Version");
          showScreen(blob, Number(response.headers.get("X-Screen-Width")), Number(response.headers.get("X-Screen-Height")));
        } else if (response.status !== 204) {
          throw new Error("the screen request failed with " + response.status);
        }
        if (!$("connection").classList.contains("live")) {
          setConnection("live", "live");
          $("screen-cover").hidden = true;
        }
        retry = RETRY_FIRST_MS;
      } catch (error) {
        if (error instanceof RefusedError) return;
        setConnection("phone not running", "lost");
        showCover("The phone has stopped. Start it with `travona start` and open the address it prints.");
        await sleep(retry);
        retry = Math.min(retry * 2, RETRY_LONGEST_MS);
      }
    }
  }

  function showScreen(blob, width, height) {
    const url = URL.createObjectURL(blob);
    const previous = shownUrl;
    shownUrl = url;
    screen.onload = () => {
      if (previous) URL.revokeObjectURL(previous);
    };
    screen.src = url;
    if (width !== size.width || height !== size.height) {
      size.width = width;
      size.height = height;
      $("screen-size").textContent = width + " \u00d7 " + height;
      applyZoom();
    }
    screenListeners.forEach((listener) => listener());
  }

  function fitScale() {
    const narrow = window.matchMedia("(max-width: 900px)").matches;
    const chromeHeight = 190; // top bar, toolbar, bezel and front keys
    const chromeWidth = narrow ? 60 : 560; // bezel, side keys and the panels beside the phone
    const byWidth = (window.innerWidth - chromeWidth) / size.width;
    const byHeight = (window.innerHeight - chromeHeight) / size.height;
    let scale = Math.max(FIT_MIN, Math.min(FIT_MAX, narrow ? byWidth : Math.min(byWidth, byHeight)));
    // Whole steps keep the pixels square and sharp; small screens fall back to halves and below.
    if (scale >= 2) scale = Math.floor(scale);
    else if (scale >= 1) scale = Math.floor(scale * ZOOM_STEPS_FINE) / ZOOM_STEPS_FINE;
    return scale;
  }

  function applyZoom() {
    if (!size.width) return;
    const choice = $("zoom").value;
    const scale = choice === "fit" ? fitScale() : Number(choice);
    screen.style.width = Math.round(size.width * scale) + "px";
    screen.style.height = Math.round(size.height * scale) + "px";
    screen.classList.toggle("pixelated", Number.isInteger(scale) && scale > 1);
  }

  // Stylus: the pointer's place on the picture, in screen pixels.
  function toScreen(event) {
    const box = screen.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * size.width) / box.width);
    const y = Math.floor(((event.clientY - box.top) * size.height) / box.height);
    return [Math.min(Math.max(x, 0), size.width - 1), Math.min(Math.max(y, 0), size.height - 1)];
  }

  let activePointer = null;
  let pendingMove = null; // the newest position of a move that has not gone yet

  screen.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || activePointer !== null || !size.width) return;
    event.preventDefault();
    screen.focus();
    activePointer = event.pointerId;
    screen.setPointerCapture(event.pointerId);
    run(["down", ...toScreen(event)], { quiet: true });
  });

  screen.addEventListener("pointermove", (event) => {
    if (event.pointerId !== activePointer) return;
    const point = toScreen(event);
    if (pendingMove) {
      pendingMove = point;
      return;
    }
    pendingMove = point;
    run(() => {
      const [x, y] = pendingMove;
      pendingMove = null;
      return ["move", x, y];
    }, { quiet: true });
  });

  function release(event) {
    if (event.pointerId !== activePointer) return;
    activePointer = null;
    run(["up", ...toScreen(event)], { quiet: true });
  }
  screen.addEventListener("pointerup", release);
  screen.addEventListener("pointercancel", release);
  screen.addEventListener("contextmenu", (event) => event.preventDefault());
  screen.tabIndex = 0;
  screen.addEventListener("keydown", (event) => {
    const vk = KEYBOARD_KEYS[event.key];
    if (vk === undefined) return;
    event.preventDefault();
    run(["key", "0x" + vk.toString(16)], { quiet: true });
  });

  document.querySelectorAll("[data-vk]").forEach((button) => {
    button.addEventListener("click", () => run(["key", button.dataset.vk]));
  });

  $("zoom").addEventListener("change", applyZoom);
  window.addEventListener("resize", () => {
    if ($("zoom").value === "fit") applyZoom();
  });
  $("rotate").addEventListener("click", () => {
    if (size.width) run(["rotate", size.height + "x" + size.width]);
  });

  // ---- Tabs ----

  const tabShown = {};
  let currentTab = "controls";

  document.querySelectorAll("[data-tab]").forEach((tab) => {
    tab.addEventListener("click", () => selectTab(tab.dataset.tab));
  });

  function selectTab(name) {
    currentTab = name;
    document.querySelectorAll("[data-tab]").forEach((tab) => {
      tab.setAttribute("aria-selected", String(tab.dataset.tab === name));
    });
    document.querySelectorAll(".panel").forEach((panel) => {
      panel.hidden = panel.id !== "panel-" + name;
    });
    if (tabShown[name]) tabShown[name]();
  }

  // A panel that follows the screen refreshes shortly after each change while it is in view.
  function follow(tab, checkbox, refresh) {
    let timer = null;
    screenListeners.push(() => {
      if (currentTab !== tab || !$(checkbox).checked || timer) return;
      timer = setTimeout(() => {
        timer = null;
        refresh();
      }, FOLLOW_DELAY_MS);
    });
  }

  function cell(row, text, className) {
    const td = document.createElement("td");
    td.textContent = text;
    if (className) td.className = className;
    row.appendChild(td);
    return td;
  }

  function button(text, onClick, className) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    if (className) b.className = className;
    b.addEventListener("click", onClick);
    return b;
  }

  // ---- Controls ----

  async function refreshStatus() {
    const answer = await run(["status"], { quiet: true });
    if (!answer.ok) return;
    const body = $("status-table").tBodies[0];
    body.replaceChildren();
    const values = {};
    for (const line of answer.text.split("\n")) {
      const at = line.indexOf(" ");
      if (at <= 0) continue;
      const name = line.slice(0, at);
      const value = line.slice(at + 1);
      values[name] = value;
      const row = body.insertRow();
      cell(row, name);
      cell(row, value);
    }
    setRange("battery", values.battery, (v) => v + " %");
    for (const name of ["sms", "email", "missed"]) {
      const input = $("count-" + name);
      if (values[name] !== undefined && document.activeElement !== input) input.value = values[name];
    }
    setRange("signal", values.signal, (v) => v);
    markCurrent("network", values.network);
    markCurrent("radio", values.radio);
    markCurrent("bluetooth", values.bluetooth);
  }

  function setRange(id, value, format) {
    if (value === undefined || document.activeElement === $(id)) return;
    $(id).value = value;
    $(id + "-value").textContent = format(value);
  }

  function markCurrent(group, value) {
    document.querySelectorAll("#" + group + " [data-value]").forEach((b) => {
      b.classList.toggle("current", b.dataset.value === value);
    });
  }

  async function command(args) {
    const answer = await run(args);
    refreshStatus();
    return answer;
  }

  document.querySelectorAll("[data-command]").forEach((b) => {
    b.addEventListener("click", () => command(b.dataset.command.split(" ")));
  });

  function range(id, word, format) {
    const input = $(id);
    input.addEventListener("input", () => {
      $(id + "-value").textContent = format(input.value);
    });
    input.addEventListener("change", () => command([word, input.value]));
  }
  range("battery", "battery", (v) => v + " %");
  range("signal", "signal", (v) => v);

  function onSubmit(id, handler) {
    $(id).addEventListener("submit", (event) => {
      event.preventDefault();
      handler();
    });
  }

  // datetime-local leaves out the seconds when they are zero; the console wants them.
  function isoSeconds(value) {
    return value.length === 16 ? value + ":00" : value;
  }

  onSubmit("power-form", () => command(["power", $("power-flags").value.trim(), $("power-state").value.trim()]));
  onSubmit("counts-form", async () => {
    await run(["sms", $("count-sms").value || "0"]);
    await run(["email", $("count-email").value || "0"]);
    await command(["missed", $("count-missed").value || "0"]);
  });
  onSubmit("call-form", () => {
    const name = $("call-name").value.trim();
    command(["call", $("call-number").value.trim(), ...(name ? [name] : [])]);
  });
  onSubmit("clock-form", () => {
    if ($("clock-time").value) command(["clock", isoSeconds($("clock-time").value)]);
  });
  onSubmit("appointment-form", () =>
    command(["appointment", isoSeconds($("appointment-time").value), $("appointment-subject").value]));
  onSubmit("weather-form", () =>
    command(["weather", $("weather-icon").value || "0", $("weather-min").value || "0", $("weather-max").value || "0"]));
  $("status-refresh").addEventListener("click", refreshStatus);
  tabShown.controls = refreshStatus;

  // ---- Windows ----

  // A `windows` line: indentation for depth, then handle, class, quoted title, shown, rectangle,
  // process.
  function splitListing(line) {
    const depth = line.length - line.trimStart().length;
    return { depth, words: splitLine(line.trim()) || [line.trim()] };
  }

  async function refreshWindows() {
    const answer = await run(["windows"], { quiet: true });
    if (!answer.ok) return;
    const table = $("windows-table");
    const head = ["Window", "Class", "Title", "Shown", "Rectangle", "Process"];
    table.tHead.replaceChildren();
    const headRow = table.tHead.insertRow();
    head.forEach((name) => {
      const th = document.createElement("th");
      th.textContent = name;
      headRow.appendChild(th);
    });
    const body = table.tBodies[0];
    body.replaceChildren();
    for (const line of answer.text.split("\n")) {
      if (!line.trim()) continue;
      const { depth, words } = splitListing(line);
      const row = body.insertRow();
      if (words.length === head.length) {
        cell(row, "\u00a0".repeat(depth * 2) + words[0]);
        words.slice(1).forEach((word) => cell(row, word));
        if (words[3] === "hidden") row.className = "hidden-window";
      } else {
        cell(row, line).colSpan = head.length;
      }
    }
  }
  $("windows-refresh").addEventListener("click", refreshWindows);
  tabShown.windows = refreshWindows;
  follow("windows", "windows-follow", refreshWindows);

  // ---- Messages ----

  async function messageLines() {
    const answer = await run(["messages"], { quiet: true });
    return answer.ok ? answer.text.split("\n").filter((line) => line.trim()) : [];
  }

  async function refreshMessages() {
    const lines = await messageLines();
    const body = $("messages-table").tBodies[0];
    body.replaceChildren();
    lines.forEach((line, index) => {
      const row = body.insertRow();
      cell(row, String(index + 1));
      const words = line.split(/\s+/);
      for (let i = 0; i < 4; i++) cell(row, words[i] || "");
    });
  }
  $("messages-refresh").addEventListener("click", refreshMessages);
  tabShown.messages = refreshMessages;
  follow("messages", "messages-follow", refreshMessages);

  // ---- Registry ----

  const registry = { root: "HKCU", key: "" };

  // `reg list`: "[NAME]" per subkey, then "NAME<TAB>TYPE<TAB>VALUE" per value.
  function parseList(text) {
    const subkeys = [];
    const values = [];
    for (const line of text.split("\n")) {
      if (!line) continue;
      if (line.startsWith("[") && line.endsWith("]") && !line.includes("\t")) {
        subkeys.push(line.slice(1, -1));
        continue;
      }
      const [name, type, ...rest] = line.split("\t");
      values.push({ name, type: type || "", value: rest.join("\t") });
    }
    return { subkeys, values };
  }

  async function openKey(root, key) {
    const answer = await run(["reg", "list", root, key], { quiet: true });
    if (!answer.ok) {
      showAnswer(["reg", "list", root, key], answer);
      return;
    }
    registry.root = root;
    registry.key = key;
    $("reg-root").value = root;
    $("reg-key").value = key;
    $("reg-path").textContent = root + (key ? "\\" + key : "");
    const { subkeys, values } = parseList(answer.text);
    const list = $("reg-subkeys");
    list.replaceChildren();
    subkeys.forEach((name) => {
      const item = document.createElement("li");
      item.appendChild(button(name + "\\", () => openKey(root, key ? key + "\\" + name : name)));
      list.appendChild(item);
    });
    const body = $("reg-values").tBodies[0];
    body.replaceChildren();
    values.forEach(({ name, type, value }) => {
      const row = body.insertRow();
      cell(row, name || "(default)");
      cell(row, type);
      cell(row, value);
      const actions = cell(row, "", "actions");
      actions.appendChild(button("Edit", () => {
        $("reg-name").value = name;
        $("reg-type").value = ["dword", "sz", "binary"].includes(type) ? type : "binary";
        $("reg-value").value = value;
        $("reg-value").focus();
      }));
      actions.appendChild(button("Delete", async () => {
        if (!confirm("Delete the value " + (name || "(default)") + "?")) return;
        await run(["reg", "delete", root, key, name]);
        openKey(root, key);
      }, "danger"));
    });
  }

  onSubmit("reg-form", () => openKey($("reg-root").value, $("reg-key").value.trim().replace(/^\\+|\\+$/g, "")));
  $("reg-up").addEventListener("click", () => {
    const at = registry.key.lastIndexOf("\\");
    openKey(registry.root, at < 0 ? "" : registry.key.slice(0, at));
  });
  onSubmit("reg-set-form", async () => {
    const answer = await run(["reg", "set", registry.root, registry.key, $("reg-name").value, $("reg-type").value,
      $("reg-value").value]);
    if (answer.ok) openKey(registry.root, registry.key);
  });
  $("reg-delete-key").addEventListener("click", async () => {
    if (!registry.key || !confirm("Delete " + registry.root + "\\" + registry.key + " and everything under it?")) return;
    const answer = await run(["reg", "delete", registry.root, registry.key]);
    if (answer.ok) $("reg-up").click();
  });
  tabShown.registry = () => openKey(registry.root, registry.key);

  // ---- Settings ----

  async function readValue(key, name) {
    const answer = await run(["reg", "get", "HKCU", key, name], { quiet: true });
    return answer.ok ? answer.text.trim() : null;
  }

  async function refreshSettings() {
    for (const box of document.querySelectorAll("[data-setting]")) {
      const name = box.dataset.setting.split(":")[1];
      const value = await readValue(LOCKVEIL_KEY, name);
      box.checked = (value === null ? box.dataset.default : value) === "1";
    }
    const interval = await readValue(LUMIDESK_KEY, "ValueUpdateAuto");
    // The scheduler reads an index above the list as the first entry.
    $("setting-interval").value = interval !== null && Number(interval) <= 8 ? interval : "0";
    $("setting-pathres").value = (await readValue(LUMIDESK_KEY, "PathRes")) || "";
  }

  document.querySelectorAll("[data-setting]").forEach((box) => {
    box.addEventListener("change", () => {
      const name = box.dataset.setting.split(":")[1];
      run(["reg", "set", "HKCU", LOCKVEIL_KEY, name, "dword", box.checked ? "1" : "0"]);
    });
  });
  $("setting-interval").addEventListener("change", () =>
    run(["reg", "set", "HKCU", LUMIDESK_KEY, "ValueUpdateAuto", "dword", $("setting-interval").value]));
  onSubmit("setting-pathres-form", () =>
    run(["reg", "set", "HKCU", LUMIDESK_KEY, "PathRes", "sz", $("setting-pathres").value]));

  // ---- Profiles ----

  // Profilix answers the Today item with WM_USER+107 (1131): wParam 1 after applying, 0 after
  // checking, with lParam 0 when the phone matches the profile and 1 when it does not.
  const PROFILE_ANSWER = /^lumidesk 1131 (-?\d+) (-?\d+)$/;

  function profileAnswerInWords(line) {
    const found = PROFILE_ANSWER.exec(line);
    if (!found) return null;
    const [wParam, lParam] = [found[1], found[2]];
    if (wParam === "1" && lParam === "0") return "applied";
    if (wParam === "0" && lParam === "0") return "matches";
    if (wParam === "0" && lParam === "1") return "does not match";
    return "answered " + wParam + " " + lParam;
  }

  // The last Profilix answer among the messages that arrived after the first `before` ones.
  async function awaitProfileAnswer(before) {
    const deadline = Date.now() + PROFILE_WAIT_MS;
    for (;;) {
      const lines = await messageLines();
      // A log that shrank was cleared: everything in it is new.
      const fresh = lines.length >= before ? lines.slice(before) : lines;
      const answers = fresh.filter((line) => PROFILE_ANSWER.test(line));
      if (answers.length) return profileAnswerInWords(answers[answers.length - 1]);
      if (Date.now() >= deadline) return null;
      await sleep(PROFILE_POLL_MS);
    }
  }

  // Answers by profile name, so that a refresh of the list while Profilix runs keeps them.
  const profileAnswers = new Map();

  function paintProfileAnswer(answerCell, name) {
    const shown = profileAnswers.get(name) || { text: "", failed: false };
    answerCell.textContent = shown.text;
    answerCell.classList.toggle("failed", shown.failed);
  }

  function setProfileAnswer(name, text, failed) {
    profileAnswers.set(name, { text, failed });
    for (const row of $("profiles-table").tBodies[0].rows) {
      if (row.dataset.profile === name) paintProfileAnswer(row.querySelector('[data-role="answer"]'), name);
    }
  }

  async function profile(name, check) {
    setProfileAnswer(name, check ? "checking\u2026" : "applying\u2026", false);
    const before = (await messageLines()).length;
    const answer = await run(["start", "Profilix.exe", (check ? "#" : "") + name]);
    if (!answer.ok) {
      setProfileAnswer(name, "not started", true);
      return;
    }
    const words = await awaitProfileAnswer(before);
    setProfileAnswer(name, words || "no answer", !words || words === "does not match");
    if (!check) refreshStatus();
  }

  async function showProfile(name) {
    const answer = await run(["profile", "show", name], { quiet: true });
    const text = $("profile-text");
    text.hidden = false;
    text.textContent = answer.ok ? "# " + name + "\n" + answer.text : answer.text;
  }

  async function refreshProfiles() {
    const answer = await run(["profiles"], { quiet: true });
    const body = $("profiles-table").tBodies[0];
    body.replaceChildren();
    const names = answer.ok ? answer.text.split("\n").filter((name) => name) : [];
    $("profiles-empty").hidden = names.length > 0;
    $("profiles-empty").textContent = answer.ok ? "No profiles." : answer.text;
    for (const name of names) {
      const row = body.insertRow();
      row.dataset.profile = name;
      cell(row, name);
      const actions = cell(row, "", "actions");
      const answerCell = cell(row, "");
      answerCell.dataset.role = "answer";
      paintProfileAnswer(answerCell, name);
      actions.appendChild(button("Apply", () => profile(name, false)));
      actions.appendChild(button("Check", () => profile(name, true)));
      actions.appendChild(button("Show", () => showProfile(name)));
    }
  }

  // ---- Favourite cities ----

  // A `cities` line: number, title, provider, key and, when there is one, the page address, each
  // quoted as the console quotes.
  async function refreshCities() {
    const answer = await run(["cities"], { quiet: true });
    const body = $("cities-table").tBodies[0];
    body.replaceChildren();
    const lines = answer.ok ? answer.text.split("\n").filter((line) => line.trim()) : [];
    $("cities-empty").hidden = lines.length > 0;
    $("cities-empty").textContent = answer.ok ? "No favourite cities." : answer.text;
    for (const line of lines) {
      const words = splitLine(line) || [];
      const row = body.insertRow();
      if (words.length < 4) {
        cell(row, line).colSpan = 6;
        continue;
      }
      const [number, title, provider, key, address] = words;
      row.dataset.city = key;
      [number, title, provider, key].forEach((word) => cell(row, word));
      cell(row, address || "", "wrap");
      cell(row, "", "actions").appendChild(button("Remove", async () => {
        const removed = await run(["cities", "remove", number]);
        if (removed.ok) refreshCities();
      }, "danger"));
    }
  }

  onSubmit("city-form", async () => {
    const address = $("city-address").value.trim();
    const answer = await run(["cities", "add", $("city-title").value.trim(), $("city-provider").value,
      $("city-key").value.trim(), ...(address ? [address] : [])]);
    if (!answer.ok) return;
    for (const id of ["city-title", "city-key", "city-address"]) $(id).value = "";
    refreshCities();
  });

  function refreshSettingsPanel() {
    refreshSettings();
    refreshCities();
    refreshProfiles();
  }
  $("settings-refresh").addEventListener("click", refreshSettingsPanel);
  tabShown.settings = refreshSettingsPanel;

  // ---- Console ----

  const history = [];
  let historyAt = 0;

  onSubmit("console-form", async () => {
    const input = $("console-input");
    const line = input.value.trim();
    if (!line) return;
    const words = splitLine(line);
    const output = $("console-output");
    if (!words) {
      output.textContent += "> " + line + "\na quoted argument is not closed.\n";
      return;
    }
    history.push(line);
    historyAt = history.length;
    input.value = "";
    const answer = await run(words, { quiet: true });
    output.textContent += "> " + line + "\n" + (answer.text || (answer.ok ? "" : "failed")) +
      (answer.text && !answer.text.endsWith("\n") ? "\n" : "");
    output.scrollTop = output.scrollHeight;
  });
  $("console-input").addEventListener("keydown", (event) => {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    event.preventDefault();
    historyAt = Math.max(0, Math.min(history.length, historyAt + (event.key === "ArrowUp" ? -1 : 1)));
    $("console-input").value = history[historyAt] || "";
  });

  // ---- Start ----

  const now = new Date();
  now.setMinutes(now.getMinutes() - now.getTimezoneOffset());
  $("clock-time").value = now.toISOString().slice(0, 19);
  $("appointment-time").value = new Date(now.getTime() + 3600 * 1000).toISOString().slice(0, 16) + ":00";

  if (!token) {
    showCover("Open the address that `travona start` printed; it carries the key to this phone.");
    setConnection("no token", "lost");
    return;
  }
  watchScreen();
  refreshStatus();
})();
