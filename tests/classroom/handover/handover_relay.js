'use strict';
// A classroom server for the hand-over between two client processes: it
// answers init-connect with the lesson's state, relays the lecturer's switch
// to the tutors and a tutor's acceptance back to the lecturer.
//
//   node handover_relay.js '<options JSON>'
//
// Records on stdout, one JSON object a line: {"ev":"listening","port":N},
// then {"ev":"connect",sid,role} and {"ev":"event",sid,role,name,args} for
// every event a client sends. Commands on stdin (the harness's line
// protocol): {"cmd":"emit","event":..,"args":[..],"role"?:..} emits to every
// client (or to those of one role); {"cmd":"stop"}. The lecturer's switch
// names two tutors, "tu-1" (a client) and "tu-2" (none).
const http = require('http');
const { Server } = require('socket.io');
const { out, serve } = require('../../sio/harness/command_loop');

process.stdout.on('error', () => process.exit(0));

const TUTOR_ID = 'tu-1';
const server = http.createServer();
const io = new Server(server, { transports: ['websocket'], allowUpgrades: false, serveClient: false });

let progress = 'IN_LESSON';

function roleOf(socket) {
  return String(socket.handshake.query.role || '');
}

function toRole(role, event, ...args) {
  for (const s of io.of('/').sockets.values()) {
    if (!role || roleOf(s) === role) s.emit(event, ...args);
  }
}

io.on('connection', (socket) => {
  const sid = socket.conn.id;
  const role = roleOf(socket);
  out({ ev: 'connect', sid, role });
  socket.onAny((name, ...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    out({ ev: 'event', sid, role, name, args });
    switch (name) {
      case 'init_connect':
        if (ack) {
          ack({
            success: true,
            data: {
              rtcRoom: { roomId: 4242, uid: role === 'TUTOR' ? 2 : 1, appId: '0123456789abcdef0123456789abcdef', token: 'rtc' },
              progress,
              realmStage: 'LESSON_STARTED',
              showSwitchTutorBtn: true,
            },
          });
        }
        break;
      case 'switch_to_tutor':
        if (ack) {
          ack({
            success: true,
            data: {
              singleTutor: false,
              status: 'SWITCHING',
              // The second tutor has no client: the test accepts for it.
              tutorSwitchInfos: [
                { tutorId: TUTOR_ID, tutorName: '班主任', tutorStatus: 'SWITCHING' },
                { tutorId: 'tu-2', tutorName: '班主任二', tutorStatus: 'SWITCHING' },
              ],
            },
          });
        }
        toRole('TUTOR', 'propose_switch_to_tutor', {});
        break;
      case 'agree_switch_to_tutor':
        progress = 'AFTER_LESSON';
        if (ack) ack({ success: true, data: {} });
        toRole('TEACHER', 'agree_switch_to_tutor', TUTOR_ID);
        break;
      default:
        // Other requests stay unanswered: nothing here waits for them.
        break;
    }
  });
  socket.on('disconnect', (reason) => out({ ev: 'disconnect', sid, role, reason }));
});

function handle(cmd) {
  switch (cmd.cmd) {
    case 'emit':
      // The lesson's state follows what the server announces.
      if (cmd.event === 'switch_to_tutor') progress = 'AFTER_LESSON';
      toRole(cmd.role, cmd.event, ...(cmd.args || []));
      break;
    case 'ack':
      // The fixture's canned answers are not needed here.
      break;
    case 'stop':
      io.close();
      server.close();
      setTimeout(() => process.exit(0), 50);
      break;
    default:
      out({ ev: 'error', message: 'unknown command ' + cmd.cmd });
  }
}

serve(server, handle);
