// Drives the OpenCode plug-in with fake OpenCode events. Usage: node opencode-harness.mjs PLUGIN SCENARIO
// The plug-in's clock is shifted by `advance`, so a 5 s gap takes no real time.
const realNow = Date.now;
let offset = 0;
Date.now = () => realNow() + offset;
const advance = (ms) => { offset += ms; };
const settle = () => new Promise((resolve) => setTimeout(resolve, 150));

const { VivadOzuvPlugin } = await import(process.argv[2]);
const client = {
  session: {
    get: async ({ path }) => {
      if (path.id === "broken") throw new Error("no such session");
      return { data: path.id === "kid2" ? { id: "kid2", parentID: "root" } : { id: path.id } };
    },
  },
};
const hooks = await VivadOzuvPlugin({ client });
const send = async (type, properties) => {
  await hooks.event({ event: { type, properties } });
  await settle();
};

const scenario = process.argv[3];
if (scenario === "events") {
  await send("message.updated", { info: { id: "m1", sessionID: "s1", role: "user" } });
  await send("session.error", { sessionID: "s1" });             // error
  advance(200);
  await send("session.idle", { sessionID: "s1" });              // swallowed: follows the error
  advance(5000);
  await send("session.idle", { sessionID: "s1" });              // swallowed: the same turn, however late
  await send("message.updated", { info: { id: "m1", sessionID: "s1", role: "user" } }); // the same turn
  await send("message.updated", { info: { id: "a1", sessionID: "s1", role: "assistant" } });
  await send("session.idle", { sessionID: "s1" });              // swallowed: still the same turn
  await send("session.error", { sessionID: "s2" });             // error
  await send("message.updated", { info: { id: "m2", sessionID: "s2", role: "user" } }); // next turn of s2
  await send("session.idle", { sessionID: "s2" });              // done: the next turn finished
  await send("message.updated", { info: { id: "m3", sessionID: "s1", role: "user" } }); // next turn of s1
  await send("session.idle", { sessionID: "s1" });              // done
  await send("session.error", { sessionID: "s1" });             // error
  await send("session.status", { sessionID: "s1", status: { type: "idle" } });
  await send("session.idle", { sessionID: "s1" });              // swallowed
  await send("session.status", { sessionID: "s1", status: { type: "busy" } }); // working again: next turn
  await send("session.idle", { sessionID: "s1" });              // done
  await send("session.created", { info: { id: "kid", parentID: "s1" } });
  await send("session.idle", { sessionID: "kid" });             // done, sub-agent (announced)
  await send("session.idle", { sessionID: "kid2" });            // done, sub-agent (looked up)
  await send("session.idle", { info: { id: "x", parentID: "p" } }); // done, sub-agent (parentID on the event)
  await send("session.deleted", { sessionID: "kid" });
  await send("session.idle", { sessionID: "kid" });             // done: no longer known as a child
  await send("session.idle", { sessionID: "broken" });          // done: a failed lookup is ignored
  await send("permission.asked", {});                           // approval
  await send("permission.updated", {});                         // approval
  await send("message.updated", {});                            // ignored
  await send("session.idle", {});                               // done (no session id)
} else if (scenario === "orchestrated") {
  await send("session.idle", { sessionID: "s1" });              // done, sub-agent: inside another agent tool
  await send("session.error", { sessionID: "s1" });             // error, never marked
}
