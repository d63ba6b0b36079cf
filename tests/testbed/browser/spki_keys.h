// Throwaway keys made with openssl for the hash test only; they protect nothing.
#pragma once

namespace kx::devtools {
// Gives the hash test two private keys, one RSA and one EC, each written in two PEM encodings,
// plus the hash expected for each key. The test feeds all four texts to the same function and
// expects the two encodings of a key to agree. Text and hash belong together: replacing a key
// means replacing both of its encodings and its hash. The \n escapes are the line breaks of the
// PEM text, and the adjacent literals join into one string.
inline constexpr char kRsaPkcs8[] =
    "-----BEGIN PRIVATE "
    "KEY-----\nMIICdwIBADANBgkqhkiG9w0BAQEFAASCAmEwggJdAgEAAoGBANCFNCXVcjv23xTZ\njOWhQygc7tTgYgMzFXugz/"
    "FwbRylKJHeK8S+lpQO2RLz7UvsG1ekaY5IU5KRTgjI\nQYAQdLJ7bunPEOxJ90e0i5w+"
    "8iFIg6hbtiNyg3Paqt4smcZAdaUwg6GlNqWQqH78\n9bt8sdcw8HNKjvNdiyCkmFV6OjLbAgMBAAECgYEAtKYB9JkDm3GX+"
    "I804qef77uJ\nKcGvCAiUnwNFw2zcCooHKMAqeQuIloJ6i1HqDfFiCr60eACu7naV/"
    "UPIgzM+dOWI\nvSgZxKWSkkcq+"
    "QxEA86F0EAzchIbUaumjgnY3DCCRIihSZa5dmy8mRiipcPjZXbT\nAtqWyRsRUBSJQa3OYikCQQDxQcQi2bB4ReUMmxzQvNEAmkXDxqF"
    "OL8gJ/gmqkbRQ\n0MLay/GEqb9A12Cxm070tlyDH4K3rBDBF/jtgsL7Nt/dAkEA3UNOHQzuv1ve8Itr\n5/"
    "Fh9lbES8zaG4BQgG4F4fsOq4bL1y50gZ8fsyNbOLy87k90jhAFL4RXEkPAs6Wh\nLmYOFwJAIyI4tfqNwHYtTRCpuZxFs5jD4CblBsXe"
    "k9XzAmwFnl9IgSSCH5e4ynCT\nHEpJzUlhX5cPKkBckEI1diE80+jB4QJATzKiKR/"
    "R7UjTGcKt0w3BhM014fPnNeTN\n68p17JdSfu7204TbSvJMBHDpW/"
    "uinKJwE9GEKafzCqSZuzPT56m77QJBAKGzIoPc\nqcEimYv1uPecjRNNtYx/M4mPFmbXFvX/jIu8+6VvmFw8SgP0xh0E13ADKpo/"
    "DmUH\n7uEgYn+r4gVSfsU=\n-----END PRIVATE KEY-----";
// The same key as kRsaPkcs8 in the older RSA-only form. Here the BEGIN line names the algorithm,
// while PKCS#8 names it inside the data.
inline constexpr char kRsaPkcs1[] =
    "-----BEGIN RSA PRIVATE "
    "KEY-----\nMIICXQIBAAKBgQDQhTQl1XI79t8U2YzloUMoHO7U4GIDMxV7oM/"
    "xcG0cpSiR3ivE\nvpaUDtkS8+"
    "1L7BtXpGmOSFOSkU4IyEGAEHSye27pzxDsSfdHtIucPvIhSIOoW7Yj\ncoNz2qreLJnGQHWlMIOhpTalkKh+/"
    "PW7fLHXMPBzSo7zXYsgpJhVejoy2wIDAQAB\nAoGBALSmAfSZA5txl/"
    "iPNOKnn++7iSnBrwgIlJ8DRcNs3AqKByjAKnkLiJaCeotR\n6g3xYgq+"
    "tHgAru52lf1DyIMzPnTliL0oGcSlkpJHKvkMRAPOhdBAM3ISG1Grpo4J\n2NwwgkSIoUmWuXZsvJkYoqXD42V20wLalskbEVAUiUGtzm"
    "IpAkEA8UHEItmweEXl\nDJsc0LzRAJpFw8ahTi/ICf4JqpG0UNDC2svxhKm/"
    "QNdgsZtO9LZcgx+Ct6wQwRf4\n7YLC+zbf3QJBAN1DTh0M7r9b3vCLa+"
    "fxYfZWxEvM2huAUIBuBeH7DquGy9cudIGf\nH7MjWzi8vO5PdI4QBS+EVxJDwLOloS5mDhcCQCMiOLX6jcB2LU0QqbmcRbOYw+"
    "Am\n5QbF3pPV8wJsBZ5fSIEkgh+XuMpwkxxKSc1JYV+"
    "XDypAXJBCNXYhPNPoweECQE8y\noikf0e1I0xnCrdMNwYTNNeHz5zXkzevKdeyXUn7u9tOE20ryTARw6Vv7opyicBPR\nhCmn8wqkmbs"
    "z0+epu+0CQQChsyKD3KnBIpmL9bj3nI0TTbWMfzOJjxZm1xb1/4yL\nvPulb5hcPEoD9MYdBNdwAyqaPw5lB+7hIGJ/"
    "q+IFUn7F\n-----END RSA PRIVATE KEY-----";
// The generic form again, so its BEGIN line reads like the RSA one and only the content tells a
// reader which kind of key it holds.
inline constexpr char kEcPkcs8[] =
    "-----BEGIN PRIVATE "
    "KEY-----\nMIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgoc+czcIx7LkUynnt\nojI3Rte46BMAoPCbMU0/"
    "QbIaPjGhRANCAASLIdda/dkn9eqXasLf2YCgSUGykpn1\nqx5/HIYw/n0oHJptaJaa501i/"
    "1tZO3ABOjYGGQQaFaQ0HdYROPR6Ww5S\n-----END PRIVATE KEY-----";
// The same key as kEcPkcs8 in the EC-only form.
inline constexpr char kEcSec1[] =
    "-----BEGIN EC PRIVATE "
    "KEY-----\nMHcCAQEEIKHPnM3CMey5FMp57aIyN0bXuOgTAKDwmzFNP0GyGj4xoAoGCCqGSM49\nAwEHoUQDQgAEiyHXWv3ZJ/"
    "Xql2rC39mAoElBspKZ9asefxyGMP59KByabWiWmudN\nYv9bWTtwATo2BhkEGhWkNB3WETj0elsOUg==\n-----END EC PRIVATE "
    "KEY-----";
// Base64 of a SHA-256 digest: 32 bytes make 44 characters, the last one padding. Both RSA texts
// must give it.
inline constexpr char kRsaHash[] = "Dy41r9MPPWirtQ54YEGHlnsTAApxC8EvheXSmKMlYME=";
// Expected for both EC texts.
inline constexpr char kEcHash[] = "RKs0TU23w/+9QgeOf+2UqO1cresIwk17nV+YtZtFvpw=";
}  // namespace kx::devtools
