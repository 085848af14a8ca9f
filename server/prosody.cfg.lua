-- The chat server of local and LAN play and of the integration tests: its data, log and pid
-- file in the services folder, TLS from that folder's own certificate authority.
-- scripts/services fills in @DIR@, @PORT@, @INTERFACE@, @HOST@ and @MORE_HOSTS@ (the tests'
-- second host).
run_as_root = true
pidfile = "@DIR@/prosody.pid"
data_path = "@DIR@/data"
certificates = "@DIR@"
log = { info = "@DIR@/prosody.log" }

interfaces = { "@INTERFACE@" }
c2s_ports = { @PORT@ }
c2s_interfaces = { "@INTERFACE@" }
s2s_ports = {}
http_ports = {}
https_ports = {}
c2s_direct_tls_ports = {}

modules_enabled = {
    "roster", "saslauth", "tls", "disco", "register", "ping", "pep", "offline", "posix",
    "vcard",
}
modules_disabled = { "s2s" }

authentication = "internal_hashed"
storage = "internal"
allow_registration = true
c2s_require_encryption = true
s2s_require_encryption = true

ssl = {
    key = "@DIR@/server.key",
    certificate = "@DIR@/server.pem",
}

VirtualHost "@HOST@"
@MORE_HOSTS@

-- The lobby's chat rooms and the two-player mode's waiting rooms: open to all, usable
-- as soon as they are made, their occupants' real addresses shown to everyone in them,
-- and listed by service discovery.
Component "conference.@HOST@" "muc"
    restrict_room_creation = false
    muc_room_locking = false
    muc_room_default_public_jids = true
    muc_room_default_public = true
